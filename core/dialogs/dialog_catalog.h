#pragma once
// The strategy dialogs by kind, and the entry points the main window calls:
// a new task from a task-tree node or a tool button, a stored task from
// OpenTaskDialog ("modify" on the monitoring grid, "remonitoring" on the
// cancelled grid).
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "core/dialogs/strategy_dialog_model.h"

namespace lingchuan {

// The table of a kind's dialog; null for a kind without one.
const StrategyDialogLayout* FindDialogLayout(int kind);
// The kinds that have a dialog, in code order.
std::vector<int> DialogKinds();

// What the main window (or its GUI-free session) asks of the dialogs. The
// desk implements it with windows; StrategyDialogModels runs the models
// alone. Each call hands over all of the run's objects in `run`; the dialog
// keeps what its kind is handed.
class StrategyDialogHost {
public:
    virtual ~StrategyDialogHost() = default;
    // The dialog of `kind` for a new task. False when the kind has no dialog
    // that opens for a new task, or its dialog is open already.
    virtual bool OpenNewTask(int kind, const StrategyDialogContext& run) = 0;
    // The dialog of the task's kind for a change ("modify") or a re-monitoring
    // ("remonitoring"). False for a kind without such a dialog (12, 22, 60,
    // 61) or when its dialog is open already.
    virtual bool OpenStoredTask(const TQelData& task, std::string_view mode, const StrategyDialogContext& run) = 0;
};

// One model per kind, made on first use and kept (each dialog exists once
// and is shown again and again).
class StrategyDialogModels final : public StrategyDialogHost {
public:
    explicit StrategyDialogModels(DialogServices services) : services_(services) {}

    // The model of the kind's dialog, made on first use; null for a kind
    // without a dialog.
    StrategyDialogModel* Model(int kind);

    bool OpenNewTask(int kind, const StrategyDialogContext& run) override;
    bool OpenStoredTask(const TQelData& task, std::string_view mode, const StrategyDialogContext& run) override;

private:
    DialogServices services_;
    std::map<int, std::unique_ptr<StrategyDialogModel>> models_;
};

}  // namespace lingchuan
