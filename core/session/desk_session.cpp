// The session object itself: making the run's objects, handing work to the
// main thread, and holding back what must not run inside a wait.
#include "core/session/desk_session.h"

#include <stdexcept>

#include "core/broker/quote_cache.h"
#include "core/files/logger.h"
#include "core/ports/message_pump.h"
#include "core/ports/platform.h"

namespace lingchuan {
namespace {

template <class T>
T& Required(T* port, const char* name) {
    if (port == nullptr) throw std::invalid_argument(std::string("DeskSession needs a ") + name);
    return *port;
}

QuoteCache& CacheOf(const DeskSessionPorts& ports) {
    return ports.cache != nullptr ? *ports.cache : GetQuoteCache();
}

}  // namespace

DeskSession::DeskSession(DeskGridModels& models, const DeskSessionPorts& ports, const OrdlinkApi& ordlink,
                         const QuolinkApi& quolink)
    : models_(models),
      view_(Required(ports.view, "view")),
      platform_(Required(ports.platform, "platform")),
      prompter_(Required(ports.prompter, "prompter")),
      poster_(Required(ports.poster, "poster")),
      beeper_(ports.beeper),
      md_(quolink, CacheOf(ports)),
      trade_(ordlink),
      proxy_(CacheOf(ports)),
      fileNotice_(prompter_, [this] { ShowConnectState(); }) {
    LoadSysConfig(config_);
    if (config_.trans.quickAccess == "1") CreateDesktopShortcut(kDeskTitle);
}

DeskSession::~DeskSession() {
    // The gateways must not call into a session that is gone.
    UnregisterClientHandlers();
    if (clientsStarted_) {
        try {
            md_.Release();
            trade_.Release();
        } catch (...) {
            WriteLog("closeAppNoPrompt:exception");
        }
    }
    proxy_.SetClients(nullptr, nullptr);
}

TQelDataPtr DeskSession::FindTask(std::string_view id) const { return monitorIndex_.Find(id); }

void DeskSession::SetPriceMonitor(bool on) {
    priceMonitorOn_ = on;
    view_.SetPriceMonitor(on);
}

void DeskSession::PostToMain(std::function<void()> work) {
    poster_.Post([alive = std::weak_ptr<int>(alive_), work = std::move(work)] {
        if (!alive.expired()) work();
    });
}

void DeskSession::RunUnwound(std::function<void()> action) {
    if (WaitDepth() == 0 && pending_.empty()) {
        action();
        return;
    }
    pending_.push_back(std::move(action));
    SchedulePending();
}

void DeskSession::SchedulePending() {
    if (pendingScheduled_) return;
    pendingScheduled_ = true;
    // Once the outermost wait has returned, its caller still runs: the work
    // goes through the event loop, which reaches it after that caller is done.
    AfterOutermostWait([this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired()) return;
        PostToMain([this] { RunPending(); });
    });
}

void DeskSession::RunPending() {
    pendingScheduled_ = false;
    if (WaitDepth() > 0) {
        // Reached from the event loop of another wait: not unwound yet.
        SchedulePending();
        return;
    }
    std::vector<std::function<void()>> actions;
    actions.swap(pending_);
    for (auto& action : actions) action();
}

}  // namespace lingchuan
