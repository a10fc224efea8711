/*
 * Keeps one strategy dialog window per kind, made on first request over the model that
 * StrategyDialogModels holds for that kind, and opens it once the model has taken the task.
 * DialogPrompter sends message boxes to whichever modal window is active, and DeskDialogServices
 * bundles that prompter, a runner that posts calls back onto the Qt event loop, the beeper and the
 * watch list.
 */
#include "desk/dialogs/strategy_dialog_set.h"

#include <QApplication>
#include <QMetaObject>

namespace lingchuan {

StrategyDialogSet::StrategyDialogSet(QWidget* parent, DialogServices services)
    : parent_(parent), models_(services) {}

// A QPointer is null if the parent already deleted the window, and deleting null does nothing.
// This runs before any member is destroyed, so every window goes while models_ still exists.
StrategyDialogSet::~StrategyDialogSet() {
    // The windows go before their models (they may already be gone with
    // their parent).
    for (auto& [kind, dialog] : dialogs_) delete dialog.data();
}

StrategyDialog* StrategyDialogSet::Dialog(int kind) {
    // A window destroyed elsewhere leaves a null QPointer and is made again here.
    if (auto it = dialogs_.find(kind); it != dialogs_.end() && it->second) return it->second;
    StrategyDialogModel* model = models_.Model(kind);
    if (model == nullptr) return nullptr;
    auto* dialog = new StrategyDialog(*model, parent_);
    dialogs_[kind] = dialog;
    return dialog;
}

bool StrategyDialogSet::OpenNewTask(int kind, const StrategyDialogContext& run) {
    StrategyDialog* dialog = Dialog(kind);
    // The window is made before the model opens the task, so the model already has its view; a
    // refused task leaves the window hidden.
    if (dialog == nullptr || !models_.OpenNewTask(kind, run)) return false;
    dialog->open();
    return true;
}

bool StrategyDialogSet::OpenStoredTask(const TQelData& task, std::string_view mode, const StrategyDialogContext& run) {
    StrategyDialog* dialog = Dialog(task.kind);
    if (dialog == nullptr || !models_.OpenStoredTask(task, mode, run)) return false;
    dialog->open();
    return true;
}

QWidget* DialogPrompter::Parent() const {
    // While a strategy dialog is open it is the active modal widget, so its boxes stand over it.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return fallback_;
}

void DialogPrompter::ShowMessage(const std::string& text, std::function<void()> closed) {
    QtPrompter(Parent()).ShowMessage(text, std::move(closed));
}

void DialogPrompter::Ask(const std::string& text, const std::string& caption, std::function<void(bool yes)> answered) {
    QtPrompter(Parent()).Ask(text, caption, std::move(answered));
}

DeskDialogServices::DeskDialogServices(QWidget* mainWindow, Beeper* beeper, TMyWatch* myWatch)
    : prompter_(mainWindow),
      runner_([](std::function<void()> call) {
          // The call is queued to the application object, so it runs later on that object's
          // thread, from the event loop, and never inside the caller.
          QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
      }),
      beeper_(beeper),
      myWatch_(myWatch) {}

DialogServices DeskDialogServices::Services() {
    DialogServices services;
    services.prompter = &prompter_;
    services.quoteRunner = &runner_;
    services.beeper = beeper_;
    services.myWatch = myWatch_;
    return services;
}

}  // namespace lingchuan
