#pragma once
// The Qt forms of the session's ports and of the message pump:
//   QtMessagePump      on the main thread a wait runs the event loop for the
//                      time given (timers, hot keys, dialogs run inside it);
//                      elsewhere it sleeps
//   QtPrompter         window-modal message boxes opened without a nested
//                      event loop, so an open box never holds up the
//                      monitoring pass; a click on the window a box blocks
//                      gives the box the keyboard back (modal_keyboard.h)
//   QtMainThreadPoster queued calls into the main thread's event loop
//   QtDeskView         the main window's status bar, monitoring timer,
//                      auto-order box and showing
//   QtDeskPlatform     tray icon, hot keys, keep-awake, the end of the
//                      application and whether a stop was asked
//   QtBeeper           the desktop's beep
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "core/ports/beeper.h"
#include "core/ports/desk_ports.h"
#include "core/ports/message_pump.h"
#include "core/ports/prompter.h"

class QWidget;

namespace lingchuan {

class DeskApp;
class MainWindow;

class QtMessagePump final : public MessagePump {
public:
    void Wait(int ms) override;
};

class QtPrompter final : public Prompter {
public:
    // The boxes are modal to `parent`'s window.
    explicit QtPrompter(QWidget* parent);
    // Under the application's title.
    void ShowMessage(const std::string& text, std::function<void()> closed) override;
    void Ask(const std::string& text, const std::string& caption, std::function<void(bool yes)> answered) override;
    void Confirm(const std::string& text, const std::string& caption, std::function<void(bool ok)> answered) override;

private:
    QPointer<QWidget> parent_;
};

class QtMainThreadPoster final : public MainThreadPoster {
public:
    // Posted work runs in the thread of `context` while it lives.
    explicit QtMainThreadPoster(QObject* context) : context_(context) {}
    void Post(std::function<void()> work) override;

private:
    QObject* context_;
};

class QtDeskView final : public DeskView {
public:
    explicit QtDeskView(MainWindow& window) : window_(window) {}
    void SetStatusText(const std::string& text) override;
    void SetStatusNote(const std::string& note) override;
    void SetPriceMonitor(bool on) override;
    void SetTransModeBox(bool ticked) override;
    void ShowInFront() override;

private:
    MainWindow& window_;
};

class QtDeskPlatform final : public DeskPlatform {
public:
    explicit QtDeskPlatform(DeskApp& desk) : desk_(desk) {}
    bool AddTrayIcon() override;
    void RemoveTrayIcon() override;
    void UnregisterHotKeys() override;
    void KeepAwake() override;
    void Quit() override;
    bool StopAsked() override;

private:
    DeskApp& desk_;
};

class QtBeeper final : public Beeper {
public:
    void Beep() override;
};

}  // namespace lingchuan
