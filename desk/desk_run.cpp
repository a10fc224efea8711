/*
 * Ties one session to the desk. The constructor installs the Qt message pump, builds the session
 * over the Qt ports, wraps it in a SessionHandler and plugs that handler into the DeskApp. The
 * destructor undoes these steps in reverse order.
 */
#include "desk/desk_run.h"

#include "core/files/logger.h"
#include "core/ports/message_pump.h"
#include "core/session/desk_session.h"
#include "core/text/errors.h"
#include "desk/desk_app.h"
#include "desk/session_handler.h"

namespace lingchuan {

DeskRun::DeskRun(DeskApp& desk, const OrdlinkApi& ordlink, const QuolinkApi& quolink, DeskDialogs* dialogs)
    : desk_(desk),
      prompter_(&desk.Window()),
      poster_(&desk.Window()),
      view_(desk.Window()),
      platform_(desk) {
    // The pump is installed before the session is constructed, so the session is built with a pump
    // already in place.
    SetMessagePump(&pump_);
    DeskSessionPorts ports;
    ports.view = &view_;
    ports.platform = &platform_;
    ports.prompter = &prompter_;
    ports.poster = &poster_;
    ports.beeper = &beeper_;
    try {
        session_ = std::make_unique<DeskSession>(desk.Models(), ports, ordlink, quolink);
    } catch (...) {
        SetMessagePump(nullptr);  // the destructor does not run
        throw;
    }
    handler_ = std::make_unique<SessionHandler>(*session_, desk.Window(), prompter_,
                                                dialogs != nullptr ? *dialogs : noDialogs_);
    desk_.SetHandler(handler_.get());
}

DeskRun::~DeskRun() {
    // The window is taken off the handler before the handler goes. Then the session the handler
    // refers to goes, and only then the pump.
    desk_.SetHandler(nullptr);
    handler_.reset();
    session_.reset();
    SetMessagePump(nullptr);
}

void DeskRun::SetDialogs(DeskDialogs* dialogs) { handler_->SetDialogs(dialogs != nullptr ? *dialogs : noDialogs_); }

// The colour policy comes from the settings the session loaded when it was made.
void DeskRun::Start() { desk_.Start(session_->SysConfig().trans.colorPolicy); }

std::unique_ptr<DeskRun> MakeDeskRun(DeskApp& desk, const OrdlinkApi& ordlink, const QuolinkApi& quolink,
                                     const InformUser& inform) {
    try {
        return std::make_unique<DeskRun>(desk, ordlink, quolink);
    } catch (const FileError& error) {
        WriteLog(error.what());
        // The user sees kCannotStartText directly followed by the reason, under the
        // already-running caption.
        inform(kCannotStartText + std::string(error.what()), kAlreadyRunningCaption);
        return nullptr;
    }
}

}  // namespace lingchuan
