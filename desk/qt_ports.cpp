/*
 * Qt implementations of the session's ports. Prompter boxes are built by OpenBox: each deletes
 * itself on close and is window-modal over a parent, or application-modal without one. ShowBox
 * opens the box, possibly after the parent window reaches the screen. Answers arrive through
 * finished callbacks, never as return values, so callers must not expect a result when the call
 * returns. The view and platform classes only forward to MainWindow and DeskApp.
 */
#include "desk/qt_ports.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <thread>

#include "desk/chinese_qt_texts.h"
#include "desk/desk_app.h"
#include "desk/main_window.h"
#include "desk/stop_signals.h"
#include "desk/window_exposed.h"

namespace lingchuan {
namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Returns false before any application exists, so an early Wait sleeps instead of running an event
// loop.
bool OnMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

// A box that deletes itself once answered and holds up nothing: open(), not exec().
QMessageBox* OpenBox(QWidget* parent, QMessageBox::Icon icon, const std::string& caption, const std::string& text,
                     QMessageBox::StandardButtons buttons) {
    QMessageBox* box = MakeMessageBox(icon, Text(caption), Text(text), buttons, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Because parent_ is a QPointer, a parent that has been destroyed arrives here as nullptr and
    // the box becomes application-modal.
    box->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    return box;
}

// Opens the box in front of its parent window. Over a window that is being
// shown it waits for the window to be on the screen, so that the window
// manager takes the box as the window's transient and keeps it above
// (window_exposed.h); over a hidden window, or none, it opens at once.
void ShowBox(QMessageBox* box, QWidget* parent) {
    if (parent == nullptr || !parent->window()->isVisible() || WindowExposed(parent)) {
        box->open();
        return;
    }
    // The QPointer covers a box that is deleted before its parent is exposed; in that case nothing
    // is opened.
    WhenExposed(parent, [box = QPointer<QMessageBox>(box)] {
        if (box) box->open();
    });
}

}  // namespace

void QtMessagePump::Wait(int ms) {
    // A zero or negative wait returns at once, without even a pass through the event loop.
    if (ms <= 0) return;
    if (!OnMainThread()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    // A nested loop on the main thread keeps timers, hot keys and boxes running during the wait;
    // PreciseTimer keeps the quit close to the requested milliseconds.
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

QtPrompter::QtPrompter(QWidget* parent) : parent_(parent) {}

void QtPrompter::ShowMessage(const std::string& text, std::function<void()> closed) {
    // The platform's plain message box: the application's title as caption.
    QMessageBox* box = OpenBox(parent_, QMessageBox::NoIcon, MainWindow::kTitle, text, QMessageBox::Ok);
    // The callback runs however the box is closed. With the box as context, the connection goes
    // away with the box.
    if (closed) QObject::connect(box, &QMessageBox::finished, box, [closed = std::move(closed)](int) { closed(); });
    ShowBox(box, parent_);
}

void QtPrompter::Ask(const std::string& text, const std::string& caption, std::function<void(bool yes)> answered) {
    QMessageBox* box = OpenBox(parent_, QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No);
    // With No as the default, Enter answers no unless the trader moves to Yes.
    box->setDefaultButton(QMessageBox::No);
    QObject::connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)](int) {
        // Any close other than a click on Yes (No, Escape, the title-bar button) reports false.
        answered(box->standardButton(box->clickedButton()) == QMessageBox::Yes);
    });
    ShowBox(box, parent_);
}

void QtPrompter::Confirm(const std::string& text, const std::string& caption, std::function<void(bool ok)> answered) {
    QMessageBox* box =
        OpenBox(parent_, QMessageBox::Information, caption, text, QMessageBox::Ok | QMessageBox::Cancel);
    QObject::connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)](int) {
        // As with Ask, anything but Ok, including Cancel or closing the box, reports false.
        answered(box->standardButton(box->clickedButton()) == QMessageBox::Ok);
    });
    ShowBox(box, parent_);
}

void QtMainThreadPoster::Post(std::function<void()> work) {
    // The queued connection makes the work run later, in the event loop of context_'s thread,
    // never inside this call.
    QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
}

void QtDeskView::SetStatusText(const std::string& text) { window_.SetStatusText(Text(text)); }

void QtDeskView::SetStatusNote(const std::string& note) { window_.SetStatusNote(Text(note)); }

void QtDeskView::SetPriceMonitor(bool on) {
    // Returns early when the timer is already in the requested state, because start() on a running
    // timer would restart its interval.
    if (on == window_.PriceMonitor()->isActive()) return;
    if (on) {
        window_.PriceMonitor()->start();
    } else {
        window_.PriceMonitor()->stop();
    }
}

void QtDeskView::SetTransModeBox(bool ticked) { window_.SetTransMode(ticked); }

void QtDeskView::ShowInFront() { window_.ShowFromTray(); }

bool QtDeskPlatform::AddTrayIcon() { return desk_.Window().AddTrayIcon(); }

void QtDeskPlatform::RemoveTrayIcon() { desk_.Window().RemoveTrayIcon(); }

void QtDeskPlatform::UnregisterHotKeys() { desk_.UnregisterHotKeys(); }

void QtDeskPlatform::KeepAwake() { desk_.Awake().Poke(); }

void QtDeskPlatform::Quit() {
    // Lets pending events run once before the event loop is told to exit.
    QCoreApplication::processEvents();
    QCoreApplication::quit();
}

bool QtDeskPlatform::StopAsked() { return StopSignalled(); }

void QtBeeper::Beep() { QApplication::beep(); }

}  // namespace lingchuan
