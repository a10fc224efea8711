/*
 * Runs the condition buy or sale dialog as a form model. Open copies the run's settings, task
 * list, monitoring grid and page control into context_, then fills the contract combo and the
 * float difference. LeaveContract splits a "code|name" entry into its code and name.
 * SelectConditions opens the picker on conditions_, and the picker's callback fills the condition
 * label. Ok checks the boxes in a fixed order, then commits at once or, when the submit prompt
 * setting is "1", asks first and commits from the answer. Commit writes and stores the task and
 * adds its contract to the watch list, after which ClearForm empties the form and bumps
 * generation_.
 */
#include "core/dialogs/condition_dialog.h"

#include <stdexcept>

#include "core/files/sys_config.h"
#include "core/ports/prompter.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/input_checks.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/page_model.h"
#include "core/tasks/product_functions.h"
#include "core/tasks/stocks.h"
#include "core/tasks/task_grid.h"
#include "core/tasks/task_list.h"
#include "core/text/number_text.h"

namespace lingchuan {
namespace {

// A default-built settings object, made once on first call, that stands in when the dialog was
// opened without settings, so Show and Ok read default trans values instead of dereferencing null.
const TSysConfig& EmptyConfig() {
    static const TSysConfig config;
    return config;
}

}  // namespace

ConditionDialogModel::ConditionDialogModel(bool buy, DialogServices services)
    : FormModel(*services.prompter),
      buy_(buy),
      services_(services),
      picker_(*services.prompter, [this](const std::string& label) {
          // The picker calls this only after a successful OK, when it has already replaced the
          // list it was opened on; the label goes into lbl_condition and Notify tells the view.
          SetText("lbl_condition", label);
          Notify();
      }) {
    AddControl("ccb_code", ControlType::kCombo, KeyFilter::kStockCode);
    AddControl("lbl_stname", ControlType::kLabel);
    AddControl("lbl_condition", ControlType::kLabel);
    AddControl("edit_floatPrice", ControlType::kEdit, KeyFilter::kOneDigitTwoDecimals);
    AddControl("edit_amount", ControlType::kEdit, KeyFilter::kLots);
    for (const PriceLabel& label : PriceLabels()) AddControl(label.name, ControlType::kLabel);
}

std::vector<std::string> ConditionDialogModel::Headings() const {
    const std::string side = buy_ ? "买入" : "卖出";
    return {"第一步：输入合约代码", "第二步：输入" + side + "策略", "第三步：输入" + side + "数量"};
}

std::vector<std::string> ConditionDialogModel::HelpLines() const {
    return {"1、条件交易用于根据多个设定条件对合约进行跟踪，当达到设定的所有的条件时，自动进行交易；",
            "2、浮动价差可根据合约价格进行调整，股价高时，浮动价差可稍微高一点；股价低时，浮动价差可稍微低一点，默认是0.1元;",
            buy_ ? "3、在自动提交时，为了保证及时成交，提交的买入下单价格=当前价格+浮动价差，具体成交价格为即时成交价格。"
                 : "3、在自动提交时，为了保证及时成交，提交的卖出下单价格=当前价格-浮动价差，具体成交价格为即时成交价格。"};
}

const std::vector<PriceLabel>& ConditionDialogModel::PriceLabels() {
    // Copies the first eight entries of the shared price-box label table once, on first call; that
    // table must hold at least eight entries.
    static const std::vector<PriceLabel> labels(PriceBoxLabels().begin(), PriceBoxLabels().begin() + 8);
    return labels;
}

bool ConditionDialogModel::Open(const StrategyDialogContext& run) {
    // A second Open while showing is refused, so the context and entries of the running showing
    // are not replaced.
    if (IsOpen()) return false;
    // The context is reset before the copy so that no object kept from an earlier run lingers;
    // only the four base objects are taken from `run`.
    context_ = StrategyDialogContext{};
    context_.FConfig = run.FConfig;
    context_.FTaskList = run.FTaskList;
    context_.FMonitorGrid = run.FMonitorGrid;
    context_.FPageControl = run.FPageControl;
    SetOpen();
    Show();
    return true;
}

void ConditionDialogModel::Show() {
    Guarded([&] {
        // An injected watch list wins over the process-wide one from GetMyWatch; Commit makes the
        // same choice, so the combo's items and the later Add use the same list.
        TMyWatch& watch = services_.myWatch != nullptr ? *services_.myWatch : GetMyWatch();
        FillItems("ccb_code", watch.items());
        const TSysConfig& config = context_.FConfig != nullptr ? *context_.FConfig : EmptyConfig();
        // The float difference starts as the configured default formatted by FormatTickMultiple
        // for presetCode_, which is empty unless SetPresetCode was called.
        SetText("edit_floatPrice", FormatTickMultiple(presetCode_, config.trans.defaultFloatPrice));
        if (!presetCode_.empty()) SetText("ccb_code", presetCode_);
    });
}

void ConditionDialogModel::LeaveContract() {
    Guarded([&] { LeaveContractImpl(); });
}

void ConditionDialogModel::LeaveContractImpl() {
    const std::string text = Text("ccb_code");
    // An empty combo leaves currentCode_, the name label and shownCode_ as they were.
    if (text.empty()) return;
    // Example: "ab12|Name" gives currentCode_ "ab12", which is written back alone into ccb_code,
    // and "Name" in lbl_stname. Text without a bar is taken whole as the code, and the name comes
    // from StockName.
    const size_t bar = text.find('|');
    if (bar == std::string::npos) {
        currentCode_ = text;
        SetText("lbl_stname", StockName(text));
    } else {
        currentCode_ = text.substr(0, bar);
        SetText("ccb_code", currentCode_);
        SetText("lbl_stname", text.substr(bar + 1));
    }
    // The price box would ask its quote source here; there is none, so the
    // code is only remembered.
    if (!currentCode_.empty() && currentCode_ != shownCode_) shownCode_ = currentCode_;
}

void ConditionDialogModel::SelectConditions() {
    // Ignored while the submit question is pending, so the condition list cannot change under an
    // answer still to come.
    if (!IsOpen() || Busy()) return;
    picker_.Open(&conditions_);
}

void ConditionDialogModel::Ok() {
    // Refused while the question is pending or the picker is open, so a second Ok cannot ask twice
    // and the condition list is not read while it is being edited.
    if (!IsOpen() || Busy() || picker_.IsOpen()) return;
    Guarded([&] {
        // A code typed and confirmed with OK without leaving the combo gets its code|name split
        // now, so the code, the name label and currentCode_ agree.
        if (currentCode_.empty() && !Text("ccb_code").empty()) LeaveContractImpl();
        // The checks run in this order and stop at the first failure, showing the message with
        // focus on the named box.
        if (const FieldCheck selected = CheckSelected(Text("ccb_code"), "股票代码"); !selected)
            return ShowMessage(selected.message, "ccb_code");
        // The label is tested rather than conditions_; a picker OK with no row ticked leaves the
        // label empty, so an empty condition list is refused here too.
        if (Text("lbl_condition").empty()) return ShowMessage("必须选择条件！");
        if (const FieldCheck floatPrice = CheckRequired(Text("edit_floatPrice"), true, "浮动价差"); !floatPrice)
            return ShowMessage(floatPrice.message, "edit_floatPrice");
        if (const FieldCheck lots = CheckLots(Text("edit_amount"), true, AmountLabel()); !lots)
            return ShowMessage(lots.message, "edit_amount");
        // The store lines and the my-contract file have no escaping.
        if (const FieldCheck code = CheckStoreSafeText(Text("ccb_code"), "股票代码"); !code)
            return ShowMessage(code.message, "ccb_code");
        // The name label cannot be edited, so a bad name moves the focus to ccb_code, where the
        // name comes from.
        if (const FieldCheck name = CheckStoreSafeText(Text("lbl_stname"), "合约名称"); !name)
            return ShowMessage(name.message, "ccb_code");

        const TSysConfig& config = context_.FConfig != nullptr ? *context_.FConfig : EmptyConfig();
        // Any setting other than "1" commits without asking.
        if (config.trans.submitPrompt != "1") return Commit();
        // questionPending_ keeps Busy true until the answer arrives. The captured generation and
        // alive token let the answer find out whether the form was cleared or the model destroyed
        // in the meantime.
        questionPending_ = true;
        const unsigned generation = generation_;
        const std::weak_ptr<bool> alive = AliveToken();
        prompter().Ask("确定要提交吗？", "提示", [this, alive, generation](bool yes) {
            const auto token = alive.lock();
            // When the model is gone the answer is dropped entirely, without touching any member.
            if (!token || !*token) return;
            questionPending_ = false;
            // Commits only on yes, with the dialog still open and no ClearForm since the question.
            // For example, a question asked at generation 3 is followed by a Cancel that makes it
            // 4, so the later yes is dropped.
            if (yes && IsOpen() && generation == generation_) Guarded([&] { Commit(); });
            Notify();
        });
    });
}

void ConditionDialogModel::Commit() {
    // Every value first: a text that is no number changes nothing.
    const float floatPrice = StrictFloatOf(FilledText(Text("edit_floatPrice"), "浮动价差"));
    const int amount = StrictTextToInt(FilledText(Text("edit_amount"), AmountLabel()));

    // With taskId_ empty, FindOkTarget makes a new record. Otherwise it looks the task up and may
    // refuse it, in which case the refusal is shown and nothing is written.
    const OkTarget target = FindOkTarget(context_, taskId_, kModeModify);
    if (!target.task) return ShowMessage(target.refusal);
    const TQelDataPtr& task = target.task;
    int row = target.row;
    TaskList& list = *context_.FTaskList;
    GridModel& grid = *context_.FMonitorGrid;
    task->code = Text("ccb_code");
    task->name = Text("lbl_stname");
    task->kind = kind();
    task->conditions = conditions_;
    task->floatPrice = floatPrice;
    task->amount = amount;
    // A new task is appended to the list and given the first free grid row; a found task keeps the
    // row FindOkTarget located.
    if (taskId_.empty()) {
        list.push_back(task);
        row = FirstFreeGridRow(grid);
    }
    WriteTaskRow(grid, row, *task);
    // When the save of a new task is refused, the helper removes the task from the list, the grid
    // and the store and reports it, and the dialog stays open with its entries. Other failures are
    // reported, but the task stands and the dialog goes on to close.
    if (!StoreOrWithdrawOkTask(context_, task, {}, row, taskId_.empty(), [this](const std::string& text) { ShowMessage(text); }))
        return;
    if (context_.FPageControl != nullptr) ShowTaskTabs(*context_.FPageControl);
    try {
        TMyWatch& watch = services_.myWatch != nullptr ? *services_.myWatch : GetMyWatch();
        watch.Add(task->code, task->name);
    } catch (const std::exception& e) {
        ShowMessage(e.what());  // the task stands; only the list entry is missing
    }
    // Reached only when the task was kept: the picker rows, the boxes and the condition list are
    // emptied so the next showing starts blank.
    picker_.ResetRows();
    ClearForm();
    conditions_.clear();
    Close();
}

// Refused while the submit question is pending; otherwise it throws away the same state that a
// successful Commit clears.
void ConditionDialogModel::Cancel() {
    if (!IsOpen() || Busy()) return;
    picker_.ResetRows();
    ClearForm();
    conditions_.clear();
    Close();
}

void ConditionDialogModel::ClearForm() {
    // The {} argument sets each text to the empty string.
    for (const char* name : {"ccb_code", "lbl_condition", "edit_floatPrice", "edit_amount"}) SetText(name, {});
    for (const PriceLabel& label : PriceLabels()) SetText(label.name, {});
    // As designed, the sale dialog keeps the name shown.
    if (buy_) SetText("lbl_stname", {});
    presetCode_.clear();
    taskId_.clear();
    currentCode_.clear();
    shownCode_.clear();
    // Ok's pending answer compares the generation it captured against this counter, so a question
    // asked before this clear can no longer commit.
    ++generation_;
}

}  // namespace lingchuan
