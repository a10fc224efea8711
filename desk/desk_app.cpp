/*
 * Builds the desk around the main window. SetUpDeskApplication sets up the QApplication, and
 * DeskApp owns the models, the window, the keep-awake service and a fallback Shell handler. Window
 * events go to the handler set through SetHandler, or to the Shell when none is set. Hot keys
 * registered in Start follow the same rule at the moment each key arrives. When the
 * single-instance lock has a listening socket, each knock on it is counted and logged as a refused
 * start.
 */
#include "desk/desk_app.h"

#include <QApplication>
#include <QSocketNotifier>

#include "core/files/logger.h"
#include "core/files/paths.h"
#include "desk/chinese_qt_texts.h"
#include "desk/modal_keyboard.h"
#include "platform/os/dbus_keep_awake.h"
#include "platform/os/hot_key_setup.h"
#include "platform/os/single_instance.h"

namespace lingchuan {

void SetUpDeskApplication(QApplication& app) {
    QApplication::setApplicationName("lingchuan");
    InstallChineseQtTexts(app);
    QApplication::setQuitOnLastWindowClosed(false);
    KeepKeyboardOnModalWindows(app);
}

// The handler while no session is plugged in: keeps the desktop awake and
// lets the window close.
class DeskApp::Shell final : public MainWindowHandler {
public:
    Shell(KeepAwake& keepAwake, MainWindow& window) : keepAwake_(keepAwake), window_(window) {}
    // With no session plugged in, the keep-awake timer still pokes the service, so the desktop
    // stays awake.
    void TrackTimer() override { keepAwake_.Poke(); }
    void Exit() override { window_.close(); }

private:
    KeepAwake& keepAwake_;
    MainWindow& window_;
};

// The header declares models_, window_, keepAwake_ and shell_ in that order. That order ensures
// the window is built after the models it shows, and the Shell after the keep-awake service and
// window it refers to.
DeskApp::DeskApp(SingleInstance& instance, std::unique_ptr<KeepAwake> keepAwake)
    : instance_(instance),
      window_(std::make_unique<MainWindow>(models_)),
      keepAwake_(keepAwake ? std::move(keepAwake) : std::make_unique<DbusKeepAwake>()),
      shell_(std::make_unique<Shell>(*keepAwake_, *window_)) {
    // This points the window at the Shell from the start. The same call later switches it between
    // the session and the Shell.
    SetHandler(nullptr);
    if (instance_.ListenFd() >= 0) {
        // The notifier is parented to the window, so it is destroyed together with window_.
        knocks_ = new QSocketNotifier(instance_.ListenFd(), QSocketNotifier::Read, window_.get());
        QObject::connect(knocks_, &QSocketNotifier::activated, window_.get(),
                         [this] {
                             // AcceptKnocks returns how many knocks it took. Each one adds to the
                             // count and writes its own log line.
                             const int knocks = instance_.AcceptKnocks();
                             refusedStarts_ += knocks;
                             for (int i = 0; i < knocks; ++i) WriteLog("another start refused: already running");
                         });
    }
}

DeskApp::~DeskApp() {
    UnregisterHotKeys();
    // Members are destroyed in reverse order, so shell_ goes before window_. Clearing the window's
    // handler first keeps the window from pointing at a destroyed Shell.
    window_->SetHandler(nullptr);
}

void DeskApp::SetHandler(MainWindowHandler* handler) {
    handler_ = handler;
    window_->SetHandler(handler != nullptr ? handler : shell_.get());
}

void DeskApp::Start(std::string_view colorPolicy) {
    hotKeys_ = SetUpHotKeys([this](const HotKey& key) {
        // The handler is chosen when each key arrives, not at registration, so a later SetHandler
        // takes effect for hot keys too.
        MainWindowHandler* handler = handler_ != nullptr ? handler_ : shell_.get();
        handler->OnHotKey(key.modifiers, key.key);
    });
    window_->ApplySkin(SkinForPolicy(colorPolicy), ProgramDir());
    window_->show();
}

// Returns "none" before Start has run, or when SetUpHotKeys gave back nothing.
std::string DeskApp::HotKeyMode() const { return hotKeys_ ? hotKeys_->Mode() : "none"; }

void DeskApp::UnregisterHotKeys() {
    if (hotKeys_) hotKeys_->Unregister();
}

}  // namespace lingchuan
