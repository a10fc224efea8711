#pragma once
// The table that describes one strategy dialog: its controls, the checks of
// its OK in order, the task fields its boxes fill, and the few hooks where a
// kind has behaviour of its own. One StrategyDialogModel runs every table;
// the desk builds one window per table. See strategy_dialog_model.h for how
// to add a member.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/dialogs/dialog_context.h"
#include "core/dialogs/key_filters.h"
#include "core/tasks/task_record.h"

namespace lingchuan {

class StrategyDialogModel;

enum class ControlType { kEdit, kCombo, kLabel, kCheck, kRadio };

// What ClearForm does to a control's text.
enum class ClearText {
    kEmpty,  // emptied
    kKeep,   // left as it is
    kReset,  // set to `clearText`
};

// One control of the dialog besides the price box (which every dialog with
// a filled price box gets from the model). The family's controls are made by
// the helpers below; a member lists its own the same way.
struct DialogControl {
    std::string name;                       // the object name ("edit_buyPrice")
    ControlType type = ControlType::kEdit;
    std::string label;                      // text before the control ("买入价格")
    // What a message calls a box whose label does not name it (an empty
    // label: the box stands within a line of text); "" for its label.
    std::string messageName;
    std::string unit;                       // text after it ("元")
    std::string buttonText;                 // check box and radio button text
    int step = 2;                           // the step heading it stands under (1-based; 0 none)
    int line = 0;                           // controls with the same non-zero line share a row
    KeyFilter filter = KeyFilter::kNone;
    std::string text;                       // at design
    bool enabled = true;                    // at design and after ClearForm
    bool checked = false;                   // at design and after ClearForm (check, radio)
    std::vector<std::string> items;         // combo items at design
    bool editable = false;                  // combo: takes typed text; else a drop-down list
    std::string group;                      // radio buttons of one group exclude each other
    ClearText clear = ClearText::kEmpty;
    std::string clearText;                  // for ClearText::kReset

    // Chained setters for the tables.
    DialogControl& Unit(std::string text) { unit = std::move(text); return *this; }
    DialogControl& Named(std::string name) { messageName = std::move(name); return *this; }
    DialogControl& Step(int number) { step = number; return *this; }
    DialogControl& Line(int number) { line = number; return *this; }
    DialogControl& Filter(KeyFilter keys) { filter = keys; return *this; }
    DialogControl& Text(std::string design) { text = std::move(design); return *this; }
    DialogControl& Disabled() { enabled = false; return *this; }
    DialogControl& Checked() { checked = true; return *this; }
    DialogControl& Editable() { editable = true; return *this; }
    DialogControl& Keep() { clear = ClearText::kKeep; return *this; }
    DialogControl& ResetTo(std::string afterClear) { clear = ClearText::kReset; clearText = std::move(afterClear); return *this; }
};

// Controls by type: an edit box, a combo box (a drop-down list unless made
// Editable), a value label, a check box and a radio button of a group.
DialogControl EditControl(std::string name, std::string label, KeyFilter filter = KeyFilter::kNone);
DialogControl ComboControl(std::string name, std::string label, std::vector<std::string> items = {});
DialogControl LabelControl(std::string name, std::string label);
DialogControl CheckControl(std::string name, std::string buttonText);
DialogControl RadioControl(std::string name, std::string buttonText, std::string group);

// A failed check: the message and the control that gets the focus ("" for
// none: the focus stays where it is).
struct CheckFailure {
    std::string message;
    std::string focus;
};

using DialogPredicate = std::function<bool(const StrategyDialogModel&)>;

// One check of OK, in the order of the table.
struct CheckStep {
    enum class Form {
        kRequired,     // CheckRequired of an enabled box: name + "必须填写！", focus to the box
        kPriceText,    // CheckPriceText: decimals and digits, the focus stays
        kPriceWindow,  // with "check-price" "1" only: PriceInWindow against the limits shown,
                       // name + "超过交易价格范围！", focus to the box
        kLots,         // CheckLots: name + "必须填写！", focus to the box
        kCustom,       // `custom` decides
    };
    Form form = Form::kCustom;
    std::string control;
    std::string name;
    DialogPredicate when;  // the check runs only when this holds (empty: always)
    std::function<std::optional<CheckFailure>(const StrategyDialogModel&)> custom;
};

CheckStep RequiredCheck(std::string control, std::string name);
CheckStep PriceTextCheck(std::string control, std::string name);
CheckStep PriceWindowCheck(std::string control, std::string name);
CheckStep LotsCheck(std::string name);
CheckStep CustomCheck(std::function<std::optional<CheckFailure>(const StrategyDialogModel&)> check);
// The check, run only when `when` holds.
CheckStep When(CheckStep check, DialogPredicate when);

// How a box's text becomes a task field's value. Every value is converted
// before any task is looked up or created: a text that is no number ends OK
// with the conversion's message and changes nothing.
enum class Conversion {
    kStrictFloat,  // a number; the empty text fails too
    kFloat,        // TextToFloat: blank gives 0
    kStrictInt,    // a whole number; the empty text fails too
    kInt,          // TextToInt: empty gives 0
    kText,         // the text as it is
    kTime,         // NormalizeTime of the text ("9:30" -> "09:30")
};

using FieldTarget = std::variant<float TQelData::*, int TQelData::*, std::string TQelData::*>;

// How a stored task's value is put into the box when the task is opened.
enum class Preset {
    kNone,
    kPrice,         // FormatPrice with the task's code
    kPriceOrBlank,  // FormatPriceOrBlank: a zero price shows as an empty box
    kNumber,        // a whole number in decimal
    kText,          // the text as stored
    kMoney,         // FormatMoney: two decimals whatever the code
};

// One task field (or several that get the same value) filled from one box.
struct FieldBinding {
    std::string control;              // the box read at OK and preset from a stored task
    Conversion conversion = Conversion::kText;
    std::vector<FieldTarget> targets;  // written in order; the preset reads the first
    Preset preset = Preset::kNone;
    // A text that reaches the store files: checked with CheckStoreSafeText
    // under this name before the confirmation ("" for no check).
    std::string safeName;
    // Where the text comes from when it is not the box's text.
    std::function<std::string(const StrategyDialogModel&)> source;
    // The field is converted and written only when this holds (empty:
    // always); otherwise the task keeps its value.
    DialogPredicate when;
};

FieldBinding BindField(std::string control, Conversion conversion, std::vector<FieldTarget> targets,
                       Preset preset = Preset::kNone);

// The places where a member does more than the family.
struct DialogHooks {
    // doShow step 3 (defaults from the settings) and step 7 (member presets).
    std::function<void(StrategyDialogModel&)> showDefaults;
    std::function<void(StrategyDialogModel&)> showPresets;
    // A stored task opened in the dialog: the member's presets beyond the
    // field table (radio buttons, enabled states), before SetContract.
    std::function<void(StrategyDialogModel&, const TQelData&)> presetFromTask;
    // The focus left one of the member's boxes (OnExit).
    std::function<void(StrategyDialogModel&, const std::string& control)> leave;
    // An item of one of the member's combos was picked (OnSelect), or one of
    // its radio buttons or check boxes was clicked (OnClick; also when code
    // checks a radio button that was not checked).
    std::function<void(StrategyDialogModel&, const std::string& control)> select;
    // The text of one of the member's boxes changed, typed or picked
    // (OnChange).
    std::function<void(StrategyDialogModel&, const std::string& control)> change;
    // ClearForm's member part, after the controls went back to their
    // design state.
    std::function<void(StrategyDialogModel&)> afterClear;
    // OK after the checks and the confirmation: a member road that replaces
    // the monitored task (the immediate order). True when it took OK over.
    std::function<bool(StrategyDialogModel&)> commit;
    // OK wrote the monitored task (its row, the move out of the cancelled
    // grid and store, the tabs); the my-contract entry, ClearForm and the
    // close follow.
    std::function<void(StrategyDialogModel&, const TQelData& task)> committed;
};

// What ccb_code chooses.
enum class ContractBox {
    // A contract: the product box, the my-contract entries, the quote
    // worker of the price box, the my-contract entry at OK.
    kContract,
    // A stock index by its name (IndexCodeOf gives the task's code): no
    // product box, no contract list, no quote subscription (no index quotes
    // reach this system, so the price box stays empty), no "必须选择" check
    // and no my-contract entry; the float difference is the task's own.
    kIndex,
};

struct StrategyDialogLayout {
    std::string className;  // "TTrackSaleForm": the window's object name
    std::string caption;    // "跟踪卖出"
    int kind = 0;
    bool opensForNewTask = true;     // the task tree or a tool button opens it for a new task
    bool opensForStoredTask = true;  // OpenTaskDialog opens it for a stored task
    HandedExtras handed = HandedExtras::kNothing;
    ContractBox contractBox = ContractBox::kContract;

    std::string okButton = "btn_ok";          // "okBtn" in the trailing dialogs
    std::string cancelButton = "btn_cancel";  // "cancelBtn" in the trailing dialogs

    std::string contractCheckName = "合约代码";                 // OK step 1
    std::string limitPrefix = "同时监控合约个数不能超过";       // OK step 2
    bool hasPreTask = true;        // ccb_preTask
    bool setsProductText = true;   // TQelData.productText := the ccb_type text
    bool presetCodeAsItem = false; // doShow puts name "|" code into ccb_code, not the bare code
    bool clearKeepsLimitLabels = false;  // ClearForm leaves lbl_sztPrice and lbl_sdtprice
    // Labels that show a figure worked out from the price box (the rates of
    // a price against the previous close): emptied with the price labels
    // when the contract changes.
    std::vector<std::string> rateLabels;
    int previousWorkerWaitMs = 0;  // RequestQuote first waits this long for the previous worker
    std::string priceBoxName = "GroupBox5";
    int formColor = -1;  // the form's background as 0xRRGGBB; -1: the skin's
    bool cancelReleasesQuote = true;  // cancel gives back the price box's subscription
    bool cancelClearsForm = true;     // cancel runs ClearForm before it closes

    std::vector<std::string> headings;   // the bold step headings, in order
    std::vector<std::string> helpLines;  // Panel1, after "说明："
    std::vector<std::string> notes;      // bold lines below the buttons
    std::vector<DialogControl> controls; // in layout order
    std::vector<CheckStep> checks;       // OK step 3, in order
    std::vector<FieldBinding> fields;    // OK step 6: the member's own fields
    DialogHooks hooks;
};

// The family's controls.
// ccb_type "期货品种", ccb_code (which takes a typed code) and lbl_stname,
// under step 1.
std::vector<DialogControl> ContractControls(std::string codeLabel = "合约代码",
                                            std::string nameLabel = "合约名称");
// edit_floatPrice "浮动差价" ... "元".
DialogControl FloatPriceControl(KeyFilter filter = KeyFilter::kDecimal, ClearText clear = ClearText::kKeep);
// edit_amount with its caption and unit, under step 3.
DialogControl AmountControl(std::string label, std::string unit = "手", KeyFilter filter = KeyFilter::kLots);
// ccb_preTask "前置任务".
DialogControl PreTaskControl();

// The ten labels of the price box, as (object name, caption).
struct PriceLabel {
    const char* name;
    const char* caption;
};
const std::vector<PriceLabel>& PriceBoxLabels();

}  // namespace lingchuan
