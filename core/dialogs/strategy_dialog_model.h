#pragma once
// The strategy dialog: one model that runs every member's table
// (dialog_form.h) the same way, without a window. The desk shows it in a Qt
// dialog (desk/dialogs/strategy_dialog.h) that mirrors the control states
// and forwards the user's events; the tests drive it directly.
//
// What the model does for every member:
//   - the three modes: a new task (empty mode and task id), "modify" (the
//     task keeps its row of the monitoring grid) and "remonitoring" (the
//     task comes back from the cancelled grid and store into the first free
//     monitoring row);
//   - showing (doShow): the help panel hidden, the product and my-contract
//     lists, the member's defaults, the default float difference, the
//     presets of a stored task, the prerequisite-task box;
//   - the product and contract choice, and the price box: RequestQuote moves
//     the dialog's subscription under the key "100000" to the contract, sets
//     the default float difference and starts a quote worker whose answer is
//     shown only while the contract is still the one subscribed;
//   - OK: the contract, the 10-contract limit, the member's checks in table
//     order (the first failure shows its message, moves the focus and ends
//     OK), the store-safety of typed texts, the confirmation when
//     "basic-submitPrompt" is "1", every value converted before any task is
//     looked up or created (a text that is no number changes nothing and
//     draws no id), the task's fields, its monitoring row, the move out of
//     the cancelled grid and store, the main tabs, the my-contract list,
//     ClearForm and close;
//   - cancel (also the window's close box), ClearForm, the key filters, the
//     help panel.
// A failure inside an event (a product table that cannot be read, a store
// that cannot be written, a setting that is no number) ends that event with
// its message; the dialog stays open.
//
// Adding a member:
//   1. Write a function that returns its StrategyDialogLayout (see
//      trailing_dialogs.cpp for a member with hooks, fixed_time_dialogs.cpp
//      for a plain one): class name, caption, kind, what it is handed, its
//      controls in layout order (ContractControls, FloatPriceControl,
//      AmountControl and PreTaskControl give the family's), its checks in the
//      order of its OK, its field bindings (conversion, task fields, preset
//      from a stored task, store-safety name), its headings and help lines.
//   2. Put its behaviour beyond the family into DialogHooks: defaults at
//      show, presets of a stored task, OnExit and OnSelect/OnClick handlers,
//      its part of ClearForm, and an own OK road (commit) where it has one
//      (immediate_order.h places an immediate order).
//   3. Add the kind and the function to the table in dialog_catalog.cpp.
//   The desk then builds its window from the form; member-specific layout
//   needs nothing more than the controls' labels, units, steps and lines.
//
// Main thread only; the quote worker runs through the QuoteWorkerRunner.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/broker/quote_record.h"
#include "core/dialogs/dialog_context.h"
#include "core/dialogs/dialog_form.h"

namespace lingchuan {

class Beeper;
class Prompter;
class QuoteWorkerRunner;
class TMyWatch;

// What the window shows of the model; the model tells it after every change.
class StrategyDialogView {
public:
    virtual ~StrategyDialogView() = default;
    // Re-read the control states, the help panel and the enabled buttons.
    virtual void StateChanged() = 0;
    virtual void FocusControl(const std::string& name) = 0;
    // Hide the dialog (after OK or cancel).
    virtual void CloseDialog() = 0;
};

// The services a dialog uses that are not the run's objects.
struct DialogServices {
    Prompter* prompter = nullptr;              // messages and the confirmation (required)
    QuoteWorkerRunner* quoteRunner = nullptr;  // none: the price box is never filled
    Beeper* beeper = nullptr;                  // after an immediate order; none: no sound
    TMyWatch* myWatch = nullptr;               // none: the process-wide list (GetMyWatch)
};

enum class LabelColor { kDefault, kBlack, kRed, kGreen };

struct ControlState {
    ControlType type = ControlType::kEdit;
    std::string text;
    bool enabled = true;
    bool checked = false;
    std::vector<std::string> items;
    LabelColor color = LabelColor::kDefault;
    KeyFilter filter = KeyFilter::kNone;
    std::string group;
};

// A number typed into a box, as a task's 4-byte field holds it: a text that
// is no number (the empty text included) or does not fit raises
// ConversionError with the platform's conversion message.
float StrictFloatOf(const std::string& text);
// The same for TextToFloat: a blank text gives 0.
float FloatOf(const std::string& text);
// The text of a box for a conversion that takes no empty text. A blank box
// raises ConversionError naming the box as the framework's messages do, by
// its name and a fixed suffix ("反弹时间必须填写！"): the conversion's own
// message would name only the empty text ("“”不是有效的整数").
const std::string& FilledText(const std::string& text, const std::string& boxName);

class StrategyDialogModel {
public:
    StrategyDialogModel(StrategyDialogLayout form, DialogServices services);
    ~StrategyDialogModel();
    StrategyDialogModel(const StrategyDialogModel&) = delete;
    StrategyDialogModel& operator=(const StrategyDialogModel&) = delete;

    const StrategyDialogLayout& form() const { return form_; }
    // Not owned; null: nobody is told.
    void SetView(StrategyDialogView* view) { view_ = view; }

    // --- Opening (the task tree, the tool buttons, OpenTaskDialog) ---
    // Keeps what the kind is handed of `run`, then doShow. Mode, task id and
    // presets are as ClearForm left them. False (nothing done) while the
    // dialog is open.
    bool OpenForNewTask(const StrategyDialogContext& run);
    // A stored task for "modify" or "remonitoring": the presets (code, id,
    // mode, name, product entry, lots and the member's boxes from the task),
    // SetContract with the task's code, then doShow.
    bool OpenForStoredTask(const StrategyDialogContext& run, std::string_view mode, const TQelData& task);
    bool IsOpen() const { return open_; }

    // --- Events of the window ---
    void Show();                              // doShow (the openers call it)
    void SelectProduct();                     // ccb_typeSelect
    void LeaveContract();                     // doBlur, doSelect, Enter in ccb_code
    void SetContract(const std::string& code);
    void Leave(const std::string& control);   // OnExit of a member's box
    void Select(const std::string& control);  // OnSelect of a combo
    // OnChange of a box: the text changed, typed or picked (after SetText).
    void Change(const std::string& control);
    void Click(const std::string& control);   // the user clicked a radio button or check box
    bool KeyPasses(const std::string& control, char32_t key, bool hasSelection) const;
    void Ok();
    void Cancel();                            // also the close box
    void ToggleHelp();                        // Button1
    bool HelpVisible() const { return helpVisible_; }
    // True while OK runs or waits for its confirmation: the window keeps its
    // buttons disabled, a second OK or a cancel does nothing.
    bool Busy() const { return okRunning_ || questionPending_; }

    // --- Controls ---
    bool HasControl(std::string_view name) const;
    const ControlState& Control(std::string_view name) const;  // raises std::out_of_range
    const std::string& Text(std::string_view name) const;
    void SetText(std::string_view name, std::string text);     // as typed: no event runs
    bool Enabled(std::string_view name) const { return Control(name).enabled; }
    void SetEnabled(std::string_view name, bool enabled);
    bool Checked(std::string_view name) const { return Control(name).checked; }
    void SetChecked(std::string_view name, bool checked);      // no event runs
    // Checks a radio button and unchecks the others of its group; when it
    // was not checked, its click runs (DialogHooks::select).
    void CheckRadio(std::string_view name);
    // Replaces a combo's items and empties its text (FillComboBox).
    void FillItems(std::string_view name, std::vector<std::string> items);
    void SetColor(std::string_view name, LabelColor color);
    // What the messages call a box: the name the member's table gives it
    // (DialogControl::Named), else the name its checks give it, else its
    // label.
    std::string BoxName(std::string_view control) const;
    // FilledText of the box under that name.
    const std::string& FilledText(std::string_view control) const;
    // The control given the focus last by the model ("" none).
    const std::string& lastFocus() const { return lastFocus_; }

    // --- Fields of the dialog object ---
    const StrategyDialogContext& context() const { return context_; }
    const TSysConfig& config() const;
    const std::string& mode() const { return mode_; }
    const std::string& taskId() const { return taskId_; }
    const std::string& presetCode() const { return presetCode_; }
    const std::string& presetProductType() const { return presetProductType_; }
    const std::string& currentCode() const { return currentCode_; }
    const std::string& subscribedCode() const { return subscribedCode_; }
    // The member's own fields (FStopLossPolicy, FTrackPercent, ...).
    const std::string& Var(std::string_view name) const;
    void SetVar(std::string_view name, std::string value);

    // --- For the members' hooks ---
    const DialogServices& services() const { return services_; }
    // Shows a message; the focus goes to `focus` first unless it is "".
    void ShowMessage(const std::string& text, const std::string& focus = {});
    void RequestFocus(const std::string& name);
    // The percentage of a price box against the price box's reference (the
    // last price before 09:30, the previous close from then on) in a rate
    // label: "+5.00%" red, "-5.00%" green, "0.00%" black. A blank box
    // changes nothing; a price that is no number raises ConversionError.
    void ShowRate(const std::string& priceControl, const std::string& rateLabel);
    // Gives up the dialog's price-box subscription of the current contract.
    void ReleaseDialogQuote();
    // The end of every OK: the contract joins the my-contract list (a
    // failure to save it is shown but ends nothing), ClearForm, close.
    void FinishOk();
    void ClearForm();
    // False once the model is gone: check after a wait that runs messages.
    std::weak_ptr<bool> AliveToken() const { return alive_; }

private:
    ControlState& MutableControl(std::string_view name);
    void Notify();
    template <class F>
    void Guarded(F&& body);
    void ShowSteps();
    void LeaveContractImpl();
    void RequestQuote();
    void StartQuoteWorker(const std::string& code);
    void ShowQuote(const std::string& code, const QuoteSnapshot& quote);
    void OkChecks();
    bool RunCheck(const CheckStep& check);
    bool CheckTypedTexts();
    void Commit();
    void CommitMonitoredTask();
    void Close();

    StrategyDialogLayout form_;
    DialogServices services_;
    StrategyDialogView* view_ = nullptr;
    StrategyDialogContext context_;
    std::map<std::string, ControlState, std::less<>> controls_;
    std::map<std::string, std::string, std::less<>> vars_;
    std::string mode_, taskId_, presetCode_, presetProductType_, currentCode_;
    std::string subscribedCode_;  // SubscribedCode: the contract held under "100000"
    std::string lastFocus_;
    bool open_ = false;
    bool helpVisible_ = false;
    bool okRunning_ = false;
    bool questionPending_ = false;
    unsigned generation_ = 0;  // grows at every ClearForm: a late answer finds a new form
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lingchuan
