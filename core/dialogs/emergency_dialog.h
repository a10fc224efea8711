#pragma once
// The emergency-clearing dialog TEmergencySaleForm ("紧急清仓", kind 22): the
// trader ticks contracts of the my-contract list and gives each a number of
// lots; OK records one task whose entries are code "=" lots. Nothing in the
// main window opens it and the monitoring pass never tests kind 22; it works
// for any opener that hands in the run's objects as the main window does for
// the strategy dialogs.
//
// One row per my-contract entry, numbered n from 1 and built at the first
// showing: "cb_select" + n, "lbl_code" + n, "lbl_name" + n, "edit_amount" + n.
//
// "立即下单" sells every entry at once through the engine, at the contract's
// last price minus the float difference, and records the task as submitted
// with the entries whose order went out. A task is never recorded as
// submitted without its orders.
#include <string>
#include <vector>

#include "core/dialogs/dialog_context.h"
#include "core/dialogs/form_model.h"
#include "core/dialogs/strategy_dialog_model.h"

namespace lingchuan {

class EmergencyDialogModel final : public FormModel {
public:
    static constexpr const char* kClassName = "TEmergencySaleForm";
    static constexpr const char* kCaption = "紧急清仓";
    static constexpr int kKind = 22;

    explicit EmergencyDialogModel(DialogServices services);

    static std::string SelectBox(int row) { return "cb_select" + std::to_string(row); }
    static std::string CodeLabel(int row) { return "lbl_code" + std::to_string(row); }
    static std::string NameLabel(int row) { return "lbl_name" + std::to_string(row); }
    static std::string AmountBox(int row) { return "edit_amount" + std::to_string(row); }

    // Keeps the run's objects, then shows (OnShow). False while open.
    bool Open(const StrategyDialogContext& run);
    // Codes whose rows are ticked at a later showing (FPresetCodes); nothing
    // in the system sets them.
    void SetPresetCodes(std::vector<std::string> codes) { presetCodes_ = std::move(codes); }
    // The rows built so far (0 before the first showing).
    int RowCount() const { return rowCount_; }

    void Ok();
    void Cancel();  // also the close box: ticks and lots stay
    // True while the immediate orders go out.
    bool Busy() const { return okRunning_; }

private:
    void Show();
    void BuildRows();
    // The entries code "=" lots of the ticked rows; false (message shown)
    // when a ticked row's lots are missing or no row is ticked.
    bool CollectEntries(std::vector<std::string>& entries);
    void RecordMonitored(const std::vector<std::string>& entries, float floatPrice);
    void PlaceOrders(const std::vector<std::string>& entries, float floatPrice);
    void ClearForm();

    DialogServices services_;
    StrategyDialogContext context_;
    std::vector<std::string> presetCodes_;
    std::string taskId_;  // FTaskId: nothing in the system sets it
    int rowCount_ = 0;
    bool rowsBuilt_ = false;
    bool okRunning_ = false;
};

}  // namespace lingchuan
