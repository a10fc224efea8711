#pragma once
// The running desk: the models, the main window, and the platform services
// around it (hot keys, keep-awake, the knock socket of the single-instance
// lock). The session plugs in through SetHandler; until then the window runs
// as a shell whose keep-awake timer still keeps the desktop awake.
#include <memory>
#include <string>
#include <string_view>

#include "desk/desk_models.h"
#include "desk/main_window.h"
#include "platform/os/keep_awake.h"

class QApplication;
class QSocketNotifier;

namespace lingchuan {

class GlobalHotKeys;
class SingleInstance;

// The application as the desk runs it: its name (and no display name, which
// the platform would add to every window's caption), Qt's own texts in
// Chinese, no end when its last window closes (the close procedures end
// it), and the keyboard kept on an open box or dialog (modal_keyboard.h).
void SetUpDeskApplication(QApplication& app);

class DeskApp {
public:
    // `instance` holds the lock (CheckSingleInstance said kRun) and must
    // outlive the desk. Null `keepAwake`: the desktop's D-Bus services.
    explicit DeskApp(SingleInstance& instance, std::unique_ptr<KeepAwake> keepAwake = nullptr);
    ~DeskApp();
    DeskApp(const DeskApp&) = delete;
    DeskApp& operator=(const DeskApp&) = delete;

    DeskModels& Models() { return models_; }
    MainWindow& Window() { return *window_; }
    KeepAwake& Awake() { return *keepAwake_; }

    // The window's events go to `handler` (not owned); null: back to the shell.
    void SetHandler(MainWindowHandler* handler);

    // Registers the hot keys, applies the skin that "color-policy" picks and
    // shows the window (which runs the handler's OnFirstShow).
    void Start(std::string_view colorPolicy);

    // How the hot keys are caught ("X11 key grab on :0", ...), for the log.
    std::string HotKeyMode() const;
    // Gives the hot keys up (the close procedures' tail).
    void UnregisterHotKeys();

    // Refused starts of a second desk, as their knocks arrived.
    int RefusedStarts() const { return refusedStarts_; }

private:
    class Shell;

    SingleInstance& instance_;
    DeskModels models_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<KeepAwake> keepAwake_;
    std::unique_ptr<Shell> shell_;
    MainWindowHandler* handler_ = nullptr;
    std::unique_ptr<GlobalHotKeys> hotKeys_;
    QSocketNotifier* knocks_ = nullptr;
    int refusedStarts_ = 0;
};

}  // namespace lingchuan
