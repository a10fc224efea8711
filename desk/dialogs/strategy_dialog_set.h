#pragma once
// The strategy dialogs of the desk: one window per kind, made on first use
// and kept until exit, each over its model. The main window (or its session)
// opens them through the StrategyDialogHost calls: the model takes what its
// kind is handed and its presets, and the window is shown window-modal over
// the parent without a nested event loop.
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

#include "core/dialogs/dialog_catalog.h"
#include "core/dialogs/dialog_quote.h"
#include "desk/dialogs/strategy_dialog.h"
#include "desk/qt_ports.h"

namespace lingchuan {

class StrategyDialogSet final : public StrategyDialogHost {
public:
    // `parent`: the window the dialogs are modal over (the main window).
    StrategyDialogSet(QWidget* parent, DialogServices services);
    ~StrategyDialogSet() override;
    StrategyDialogSet(const StrategyDialogSet&) = delete;
    StrategyDialogSet& operator=(const StrategyDialogSet&) = delete;

    bool OpenNewTask(int kind, const StrategyDialogContext& run) override;
    bool OpenStoredTask(const TQelData& task, std::string_view mode, const StrategyDialogContext& run) override;

    // The window of a kind, made on first use; null for a kind without one.
    StrategyDialog* Dialog(int kind);
    StrategyDialogModels& models() { return models_; }

private:
    QPointer<QWidget> parent_;
    StrategyDialogModels models_;
    std::map<int, QPointer<StrategyDialog>> dialogs_;
};

// The dialogs' message boxes: the desk's window-modal boxes without a nested
// loop, over the dialog that is open (the active modal window), else over
// `fallback`, so a box stands over the dialog that asked.
class DialogPrompter final : public Prompter {
public:
    explicit DialogPrompter(QWidget* fallback) : fallback_(fallback) {}
    void ShowMessage(const std::string& text, std::function<void()> closed) override;
    void Ask(const std::string& text, const std::string& caption, std::function<void(bool yes)> answered) override;

private:
    QWidget* Parent() const;
    QPointer<QWidget> fallback_;
};

// The desk's services for the dialogs: their message boxes, and a quote
// worker thread per request whose answer comes back through the Qt event
// loop. Make it after the quote proxy and destroy it before (its destructor
// ends the workers still asking the proxy).
class DeskDialogServices {
public:
    explicit DeskDialogServices(QWidget* mainWindow, Beeper* beeper = nullptr, TMyWatch* myWatch = nullptr);
    DialogServices Services();

private:
    DialogPrompter prompter_;
    ThreadQuoteRunner runner_;
    Beeper* beeper_;
    TMyWatch* myWatch_;
};

}  // namespace lingchuan
