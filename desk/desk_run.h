#pragma once
// One run of the desk: the Qt forms of the session's ports, the session over
// the two gateway tables, and the handler that joins it to the main window.
#include <memory>

#include "core/broker/gateway_bindings.h"
#include "desk/desk_dialogs.h"
#include "desk/qt_ports.h"
#include "desk/start_check.h"

namespace lingchuan {

class DeskApp;
class DeskSession;
class SessionHandler;

class DeskRun {
public:
    // Installs the Qt message pump and makes the session (which loads the
    // settings). `dialogs` (not owned) opens the dialogs; null: none yet.
    DeskRun(DeskApp& desk, const OrdlinkApi& ordlink, const QuolinkApi& quolink, DeskDialogs* dialogs = nullptr);
    ~DeskRun();
    DeskRun(const DeskRun&) = delete;
    DeskRun& operator=(const DeskRun&) = delete;

    DeskSession& Session() { return *session_; }

    // Opens the dialogs through `dialogs` from now on (not owned; null: none).
    // Dialogs that ask the session's quote proxy are made after the run and
    // handed over here, so they go before the proxy does.
    void SetDialogs(DeskDialogs* dialogs);

    // Shows the window with the skin of the settings; its first showing
    // starts the session (stores, grids, connect).
    void Start();

private:
    DeskApp& desk_;
    QtMessagePump pump_;
    QtPrompter prompter_;
    QtMainThreadPoster poster_;
    QtDeskView view_;
    QtDeskPlatform platform_;
    QtBeeper beeper_;
    DeskDialogs noDialogs_;
    std::unique_ptr<DeskSession> session_;
    std::unique_ptr<SessionHandler> handler_;
};

// The run, or null when its session cannot be made because the settings file
// cannot be read (no access, not a regular file, too large): the user was
// told kCannotStartText and the reason, and the reason was logged.
std::unique_ptr<DeskRun> MakeDeskRun(DeskApp& desk, const OrdlinkApi& ordlink, const QuolinkApi& quolink,
                                     const InformUser& inform);

}  // namespace lingchuan
