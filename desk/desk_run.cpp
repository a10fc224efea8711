#include "desk/desk_run.h"

#include "core/desk_session.h"
#include "core/message_pump.h"
#include "desk/desk_app.h"
#include "desk/session_handler.h"

namespace lingchuan {

DeskRun::DeskRun(DeskApp& desk, const OrdlinkApi& ordlink, const QuolinkApi& quolink, DeskDialogs* dialogs)
    : desk_(desk),
      prompter_(&desk.Window()),
      poster_(&desk.Window()),
      view_(desk.Window()),
      platform_(desk) {
    SetMessagePump(&pump_);
    DeskSessionPorts ports;
    ports.view = &view_;
    ports.platform = &platform_;
    ports.prompter = &prompter_;
    ports.poster = &poster_;
    ports.beeper = &beeper_;
    session_ = std::make_unique<DeskSession>(desk.Models(), ports, ordlink, quolink);
    handler_ = std::make_unique<SessionHandler>(*session_, desk.Window(), prompter_,
                                                dialogs != nullptr ? *dialogs : noDialogs_);
    desk_.SetHandler(handler_.get());
}

DeskRun::~DeskRun() {
    desk_.SetHandler(nullptr);
    handler_.reset();
    session_.reset();
    SetMessagePump(nullptr);
}

void DeskRun::SetDialogs(DeskDialogs* dialogs) { handler_->SetDialogs(dialogs != nullptr ? *dialogs : noDialogs_); }

void DeskRun::Start() { desk_.Start(session_->SysConfig().trans.colorPolicy); }

}  // namespace lingchuan
