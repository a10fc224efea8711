/*
 * Shows one row per watch-list entry and, on OK, turns each ticked row into a "code=lots" entry.
 * Those entries then either become one monitored task of kind kKind in the run's task list and
 * monitoring grid, or are sold at once through the engine and recorded as a submitted task. Open
 * stores the run's objects in context_, and Show builds the rows once from the watch list. Ok
 * validates through CollectEntries and then branches on cb_instant to RecordMonitored or
 * PlaceOrders. okRunning_ makes Busy true for the whole of Ok, so a second Ok or a Cancel arriving
 * during the engine's waits returns at once.
 */
#include "core/dialogs/emergency_dialog.h"

#include <algorithm>
#include <stdexcept>

#include "core/broker/ordlink_client.h"
#include "core/broker/quote_proxy.h"
#include "core/engine/transaction_engine.h"
#include "core/files/id_sequence.h"
#include "core/files/sys_config.h"
#include "core/ports/beeper.h"
#include "core/ports/prompter.h"
#include "core/tasks/grid_model.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/page_model.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_description.h"
#include "core/tasks/task_grid.h"
#include "core/tasks/task_list.h"
#include "core/tasks/trans_record.h"
#include "core/text/number_text.h"

namespace lingchuan {
namespace {

constexpr const char* kTradeLoginFailedMessage = "交易连接失败！";
constexpr const char* kNoOrderSentMessage = "下单失败！";

// A task of several contracts fills only the id, the kind's name and the
// description of its row.
void WriteClearingRow(GridModel& grid, int row, const TQelData& task) {
    grid.SetCell(row, grid.ColumnIndex("编号"), task.id);
    grid.SetCell(row, grid.ColumnIndex("交易类型"), StrategyName(task.kind));
    grid.SetCell(row, grid.ColumnIndex(kDescriptionColumn), DescribeTask(task));
}

// Keeps the text before the first '=', so "600000=5" gives "600000". Every entry built by
// CollectEntries holds an '='.
std::string CodeOfEntry(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// Parses the text after the first '=' strictly, so "600000=5" gives 5.
int LotsOfEntry(const std::string& entry) { return StrictTextToInt(entry.substr(entry.find('=') + 1)); }

}  // namespace

// Only the float-price box and the instant tick exist from construction; BuildRows adds the
// per-row controls at the first showing.
EmergencyDialogModel::EmergencyDialogModel(DialogServices services)
    : FormModel(*services.prompter), services_(services) {
    AddControl("edit_floatPrice", ControlType::kEdit, KeyFilter::kOneDigitTwoDecimals);
    AddControl("cb_instant", ControlType::kCheck);
}

bool EmergencyDialogModel::Open(const StrategyDialogContext& run) {
    // A second Open while shown changes nothing, so the context of the running dialog is kept.
    if (IsOpen()) return false;
    context_ = HandedContext(run, HandedExtras::kSubmittedAndOrders, {});
    SetOpen();
    Show();
    return true;
}

void EmergencyDialogModel::Show() {
    Guarded([&] {
        // The first showing only builds the rows and applies no presets. Each later showing ticks
        // the rows whose code label is in presetCodes_, and it never unticks any row.
        if (!rowsBuilt_) return BuildRows();
        if (presetCodes_.empty()) return;
        for (int row = 1; row <= rowCount_; ++row)
            if (std::find(presetCodes_.begin(), presetCodes_.end(), Text(CodeLabel(row))) != presetCodes_.end())
                SetChecked(SelectBox(row), true);
    });
}

// Once: entries added to the list later show after a restart.
void EmergencyDialogModel::BuildRows() {
    // The flag is set before any row is added, so if an exception stops the build partway, the
    // rows made so far stay and no later showing builds them a second time.
    rowsBuilt_ = true;
    TMyWatch& watch = services_.myWatch != nullptr ? *services_.myWatch : GetMyWatch();
    for (const std::string& entry : watch.items()) {
        // Rows are numbered from 1. For example, three watch entries give rows 1 to 3, cb_select1
        // to cb_select3, and rowCount_ 3.
        const int row = ++rowCount_;
        AddControl(SelectBox(row), ControlType::kCheck);
        AddControl(CodeLabel(row), ControlType::kLabel).text = MyWatchCode(entry);
        AddControl(NameLabel(row), ControlType::kLabel).text = MyWatchName(entry);
        AddControl(AmountBox(row), ControlType::kEdit);
    }
}

bool EmergencyDialogModel::CollectEntries(std::vector<std::string>& entries) {
    for (int row = 1; row <= rowCount_; ++row) {
        // Unticked rows are skipped even when their lots box holds text.
        if (!Checked(SelectBox(row))) continue;
        const std::string& lots = Text(AmountBox(row));
        // The first ticked row with empty lots ends collection and puts the focus on its box.
        // Entries already pushed are dropped with Ok's local vector.
        if (lots.empty()) return ShowMessage("选择的股票必须填写数量！", AmountBox(row)), false;
        // The lots go into the store line as typed and, at once, into orders:
        // only a whole number of lots is taken.
        if (!IsInteger(lots) || StrictTextToInt(lots) < 1)
            return ShowMessage("选择的股票数量必须是正整数！", AmountBox(row)), false;
        entries.push_back(Text(CodeLabel(row)) + "=" + lots);
    }
    // Reached only when no row is ticked, because every ticked row either returned false or pushed
    // an entry.
    if (entries.empty()) return ShowMessage("请选择需要紧急清仓的股票！"), false;
    return true;
}

void EmergencyDialogModel::Ok() {
    // Busy stays true across PlaceOrders' waits, so a nested click returns here without starting a
    // second run.
    if (!IsOpen() || Busy()) return;
    okRunning_ = true;
    Guarded([&] {
        std::vector<std::string> entries;
        if (!CollectEntries(entries)) return;
        const float floatPrice = FloatOf(Text("edit_floatPrice"));
        // Ticked instant sells now; otherwise the entries are stored as a monitored task.
        if (Checked("cb_instant")) return PlaceOrders(entries, floatPrice);
        RecordMonitored(entries, floatPrice);
    });
    // Guarded catches any exception, so this reset is always reached and Notify lets the window
    // see Busy turn false.
    okRunning_ = false;
    Notify();
}

void EmergencyDialogModel::RecordMonitored(const std::vector<std::string>& entries, float floatPrice) {
    const OkTarget target = FindOkTarget(context_, taskId_, kModeModify);
    // FindOkTarget refuses or gives the task and row to write; the refusal text is shown and the
    // dialog stays open.
    if (!target.task) return ShowMessage(target.refusal);
    const TQelDataPtr& task = target.task;
    int row = target.row;
    TaskList& list = *context_.FTaskList;
    GridModel& grid = *context_.FMonitorGrid;
    task->kind = kKind;
    task->items = entries;
    task->floatPrice = floatPrice;
    task->status = kStatusActive;
    // An empty taskId_ means a new task, which is appended to the list and placed in the first
    // free monitoring row. Otherwise the target's task and row are overwritten in place.
    if (taskId_.empty()) {
        list.push_back(task);
        row = FirstFreeGridRow(grid);
    }
    WriteClearingRow(grid, row, *task);
    // On a failed store the callback has shown its message, and the dialog stays open with its
    // entries for another try.
    if (!StoreOrWithdrawOkTask(context_, task, {}, row, taskId_.empty(), [this](const std::string& text) { ShowMessage(text); }))
        return;
    if (context_.FPageControl != nullptr) ShowTaskTabs(*context_.FPageControl);
    ClearForm();
    Close();
}

void EmergencyDialogModel::PlaceOrders(const std::vector<std::string>& entries, float floatPrice) {
    // Held for the call: a reconnect inside the engine's waits may replace it.
    const std::shared_ptr<TQelTransactionExecute> engine = context_.FExecutor;
    // Without an engine, a trade client or a login state of at least 1, nothing is sent.
    if (!engine || context_.FTradeClient == nullptr || context_.FTradeClient->loginState() < 1)
        return ShowMessage(kTradeLoginFailedMessage);
    const std::weak_ptr<bool> alive = AliveToken();
    std::vector<std::string> sent, failed;
    for (const std::string& entry : entries) {
        const std::string code = CodeOfEntry(entry);
        // A missing proxy gives an empty snapshot, which counts that code as failed below.
        const QuoteSnapshot quote = context_.proxy != nullptr ? context_.proxy->GetPriceWait(code) : QuoteSnapshot{};
        // The quote wait may outlive the dialog, so the loop stops without touching members once
        // the alive flag is gone or false.
        if (const auto token = alive.lock(); !token || !*token) return;
        if (!quote || quote->lastPrice <= 0) {
            failed.push_back(code);
            continue;
        }
        // The sale price is the last price minus the float. For example, 10.50 and 0.02 give
        // 10.48.
        const bool ok =
            engine->SendSale(code, LotsOfEntry(entry), quote->lastPrice - floatPrice, OffsetFlagFor(kKind));
        if (const auto token = alive.lock(); !token || !*token) return;
        if (ok)
            sent.push_back(entry);
        else
            failed.push_back(code);
    }
    // With no order out, no task is recorded and the dialog stays open with its entries.
    if (sent.empty()) return ShowMessage(kNoOrderSentMessage);

    auto task = std::make_shared<TQelData>();
    task->id = NewTaskId();
    task->kind = kKind;
    task->floatPrice = floatPrice;
    // Only the entries whose order went out are kept. For example, for A=5 and B=3 where B has no
    // quote, items is {"A=5"} and B is reported below.
    task->items = sent;
    task->status = kStatusSubmitted;
    if (context_.FTransRecord != nullptr) {
        context_.FTransRecord->tasks().push_back(task);
        // The order is out and the task in the list, whatever the save does.
        SaveLoggingFailure([this] { context_.FTransRecord->Save(); });
    }
    if (context_.FSubmitGrid != nullptr) WriteClearingRow(*context_.FSubmitGrid, FirstFreeGridRow(*context_.FSubmitGrid), *task);
    if (context_.FConfig != nullptr && context_.FConfig->trans.audioPrompt == "1" && services_.beeper != nullptr)
        services_.beeper->Beep();
    if (!failed.empty()) {
        std::string codes;
        // Failed codes are joined with commas, such as "B,C".
        for (const std::string& code : failed) codes += (codes.empty() ? "" : ",") + code;
        ShowMessage("以下合约下单失败：" + codes);
    }
    ClearForm();
    Close();
}

void EmergencyDialogModel::Cancel() {
    // Cancel is refused while orders go out, so the dialog cannot close during PlaceOrders.
    if (!IsOpen() || Busy()) return;
    Close();
}

// The rows and their code and name labels stay; only the ticks, the lots and the two shared inputs
// are reset.
void EmergencyDialogModel::ClearForm() {
    SetText("edit_floatPrice", {});
    SetChecked("cb_instant", false);
    for (int row = 1; row <= rowCount_; ++row) {
        SetChecked(SelectBox(row), false);
        SetText(AmountBox(row), {});
    }
}

}  // namespace lingchuan
