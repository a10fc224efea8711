#pragma once
// What the desk's session needs of the world around it, each behind a small
// interface: the desk gives Qt and platform forms, the tests give fakes
// (core/testing/fake_desk_ports.h). Message boxes and questions go through
// the Prompter port (core/prompter.h).
//   MainThreadPoster  hands work from a gateway thread to the main thread
//   DeskView          what the session changes on the main window itself
//   DeskPlatform      tray icon, hot keys, keep-awake, the end of the
//                     application and whether it was asked to stop
// Shutting the computer down and the desktop shortcut are the Platform
// port's (core/ports/platform.h), for the session as for the dialogs.
#include <functional>
#include <string>

#include "core/ports/prompter.h"

namespace lingchuan {

class MainThreadPoster {
public:
    virtual ~MainThreadPoster() = default;
    // Runs `work` on the main thread from its event loop, in the order
    // posted. Callable from any thread; never blocks.
    virtual void Post(std::function<void()> work) = 0;
};

class DeskView {
public:
    virtual ~DeskView() = default;
    // The status bar's text: the connection state (and the files that fail).
    virtual void SetStatusText(const std::string& text) = 0;
    // The status bar's part of its own for a note to the trader (a refused
    // quick order), beside the connection state, which never overwrites it;
    // "" clears it.
    virtual void SetStatusNote(const std::string& note) = 0;
    // Switches the monitoring timer (2000 ms) on or off.
    virtual void SetPriceMonitor(bool on) = 0;
    // Ticks or unticks "自动下单"; the window reports the change back like
    // a click (the session's SetTransMode).
    virtual void SetTransModeBox(bool ticked) = 0;
    // Shows the main window normally and brings it to the front.
    virtual void ShowInFront() = 0;
};

class DeskPlatform {
public:
    virtual ~DeskPlatform() = default;
    // Adds the tray icon (minimizing then hides the window); false when the
    // desktop has no notification area.
    virtual bool AddTrayIcon() = 0;
    virtual void RemoveTrayIcon() = 0;
    // Gives the order hot keys up.
    virtual void UnregisterHotKeys() = 0;
    // Tells the desktop that the system and the display are in use.
    virtual void KeepAwake() = 0;
    // Lets pending events run once and ends the application.
    virtual void Quit() = 0;
    // Whether the program was asked to stop (Ctrl+C, SIGTERM). The start,
    // which reads stores of any size before the event loop runs, asks
    // between its steps. Callable at any time; never blocks.
    virtual bool StopAsked() = 0;
};

}  // namespace lingchuan
