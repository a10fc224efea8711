/*
 * The model behind a strategy dialog holds each control's text, enabled and checked state, items
 * and color in a map built from the form layout, and runs the dialog's events against that map
 * without any widget code. Opening presets the controls from a stored task or from defaults, and
 * Show then fills the lists. Choosing a contract releases the old quote and starts a worker, whose
 * answer is shown only if its code is still the subscribed one and the model still lives. OK
 * converts the bound fields and runs the form's checks, may ask for confirmation, then writes the
 * task to the list, grid and store before clearing and closing. Form-specific behaviour arrives
 * through the layout's hooks and check steps, and Guarded turns a handler's exception into a shown
 * message.
 */
#include "core/dialogs/strategy_dialog_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/broker/quote_proxy.h"
#include "core/dialogs/dialog_quote.h"
#include "core/files/sys_config.h"
#include "core/ports/prompter.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/index_codes.h"
#include "core/tasks/input_checks.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/page_model.h"
#include "core/tasks/product_functions.h"
#include "core/tasks/product_names.h"
#include "core/tasks/task_description.h"
#include "core/tasks/task_grid.h"
#include "core/tasks/task_list.h"
#include "core/tasks/trans_record.h"
#include "core/text/errors.h"
#include "core/text/number_text.h"
#include "core/text/price_text.h"
#include "core/text/time_text.h"

namespace lingchuan {
namespace {

// These boxes are created in every model even when the layout omits them, so that by-name lookups
// of them never throw out_of_range.
constexpr const char* kFamilyBoxes[] = {"ccb_type", "ccb_code", "lbl_stname", "edit_floatPrice", "edit_amount"};

// Returned by config() when the context has no config pointer. It is static, so the reference
// handed out stays valid for the whole program.
const TSysConfig& EmptyConfig() {
    static const TSysConfig config;
    return config;
}

// The product drop-down list's item ("螺纹钢|rb") of a stored task's product
// label ("螺纹|rb"): the one with the label's product code, compared
// without regard to case; the label itself when the list has no such item.
std::string ProductItemOf(const std::vector<std::string>& items, const std::string& label) {
    // A text's code is what follows its first '|', lower-cased, and is empty when there is no bar.
    // A label without a bar therefore never matches an item and comes back unchanged.
    const auto codeOf = [](std::string_view text) {
        const size_t bar = text.find('|');
        std::string code(bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1));
        for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return code;
    };
    const std::string code = codeOf(label);
    if (!code.empty())
        for (const std::string& item : items)
            if (codeOf(item) == code) return item;
    return label;
}

using FieldValue = std::variant<double, int, std::string>;

// The int, text and time cases return at once, so only the two float conversions reach the
// float-range check below. A NaN result fails that check as well.
FieldValue Convert(Conversion conversion, const std::string& text) {
    double number = 0;
    switch (conversion) {
        case Conversion::kStrictFloat:
            number = StrictTextToFloat(text);
            break;
        case Conversion::kFloat:
            number = TextToFloat(text);
            break;
        case Conversion::kStrictInt:
            return StrictTextToInt(text);
        case Conversion::kInt:
            return TextToInt(text);
        case Conversion::kText:
            return text;
        case Conversion::kTime:
            return NormalizeTime(text);
    }
    // It must also fit the task's 4-byte field: a value a store line could
    // not carry back is refused here, before it reaches a task.
    if (!std::isfinite(static_cast<float>(number)))
        throw ConversionError(QuotedText(text) + "不是有效的数字");
    return number;
}

// The target is a pointer to a member and the value is a variant. String members accept only
// string values, and numeric members accept only double or int through static_cast. Any other
// pairing is skipped without a word. Example: a double 3.7 assigned to an int member becomes 3.
void Assign(TQelData& task, const FieldTarget& target, const FieldValue& value) {
    std::visit(
        [&](auto member) {
            using Field = std::remove_reference_t<decltype(task.*member)>;
            std::visit(
                [&](const auto& v) {
                    using Value = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<Field, std::string>) {
                        if constexpr (std::is_same_v<Value, std::string>) task.*member = v;
                    } else if constexpr (!std::is_same_v<Value, std::string>) {
                        task.*member = static_cast<Field>(v);
                    }
                },
                value);
        },
        target);
}

// String members are returned as stored, and numeric members are formatted by the preset. kNumber
// truncates, so 12.9 gives "12". The default case uses std::to_string, which gives "1.500000" for
// a float 1.5.
std::string PresetText(Preset preset, const TQelData& task, const FieldTarget& target) {
    return std::visit(
        [&](auto member) -> std::string {
            const auto& value = task.*member;
            using Field = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Field, std::string>) {
                return value;
            } else {
                switch (preset) {
                    case Preset::kPrice:
                        return FormatPrice(task.code, value);
                    case Preset::kPriceOrBlank:
                        return FormatPriceOrBlank(task.code, value);
                    case Preset::kNumber:
                        return std::to_string(static_cast<long long>(value));
                    case Preset::kMoney:
                        return FormatMoney(value);
                    default:
                        return std::to_string(value);
                }
            }
        },
        target);
}

}  // namespace

// Goes through Convert, so a value outside float range is refused here too. std::get cannot fail,
// because the float conversions always yield a double.
float StrictFloatOf(const std::string& text) {
    return static_cast<float>(std::get<double>(Convert(Conversion::kStrictFloat, text)));
}

float FloatOf(const std::string& text) { return static_cast<float>(std::get<double>(Convert(Conversion::kFloat, text))); }

// The box is checked as enabled. If the text fails, the check's message is thrown as a
// ConversionError. Otherwise the same reference is returned, so it lives only as long as the
// caller's text.
const std::string& FilledText(const std::string& text, const std::string& boxName) {
    if (const FieldCheck filled = CheckRequired(text, true, boxName); !filled) throw ConversionError(filled.message);
    return text;
}

// Each layout control becomes a map entry keyed by its name, and a name repeated in the layout
// leaves only its last state. The boxes added afterwards keep any state the layout gave them.
StrategyDialogModel::StrategyDialogModel(StrategyDialogLayout form, DialogServices services)
    : form_(std::move(form)), services_(services) {
    // ShowMessage and Ask both dereference the prompter without testing it, so a model without one
    // is refused here.
    if (services_.prompter == nullptr) throw std::invalid_argument("a strategy dialog needs a prompter");
    for (const DialogControl& control : form_.controls) {
        ControlState& state = controls_[control.name];
        state.type = control.type;
        state.text = control.text;
        state.enabled = control.enabled;
        state.checked = control.checked;
        state.items = control.items;
        state.filter = control.filter;
        state.group = control.group;
    }
    for (const char* name : kFamilyBoxes) controls_.try_emplace(name);
    // try_emplace keeps a layout entry of this name, but the type is forced to combo either way.
    // Likewise, each price label's type is forced to label at the next line.
    if (form_.hasPreTask) controls_.try_emplace("ccb_preTask").first->second.type = ControlType::kCombo;
    for (const PriceLabel& label : PriceBoxLabels()) controls_[label.name].type = ControlType::kLabel;
}

// The worker callbacks and the confirmation answer hold a weak_ptr to this flag and test it before
// touching the model. Setting it false stops a late answer from reaching a destroyed object.
StrategyDialogModel::~StrategyDialogModel() { *alive_ = false; }

// --- Controls ---

bool StrategyDialogModel::HasControl(std::string_view name) const { return controls_.count(name) != 0; }

// An unknown name throws out_of_range. Handlers run through Guarded turn that into a shown
// message.
const ControlState& StrategyDialogModel::Control(std::string_view name) const {
    const auto it = controls_.find(name);
    if (it == controls_.end()) throw std::out_of_range("no control " + std::string(name));
    return it->second;
}

ControlState& StrategyDialogModel::MutableControl(std::string_view name) {
    const auto it = controls_.find(name);
    if (it == controls_.end()) throw std::out_of_range("no control " + std::string(name));
    return it->second;
}

const std::string& StrategyDialogModel::Text(std::string_view name) const { return Control(name).text; }

void StrategyDialogModel::SetText(std::string_view name, std::string text) { MutableControl(name).text = std::move(text); }

void StrategyDialogModel::SetEnabled(std::string_view name, bool enabled) { MutableControl(name).enabled = enabled; }

void StrategyDialogModel::SetChecked(std::string_view name, bool checked) { MutableControl(name).checked = checked; }

// Every radio sharing this radio's group is unchecked first, and a radio with an empty group
// unchecks no other. The select hook fires only on a change from unchecked to checked, so clicking
// an already checked radio calls nothing.
void StrategyDialogModel::CheckRadio(std::string_view name) {
    ControlState& radio = MutableControl(name);
    const bool wasChecked = radio.checked;
    for (auto& [other, state] : controls_)
        if (state.type == ControlType::kRadio && !radio.group.empty() && state.group == radio.group)
            state.checked = false;
    radio.checked = true;
    if (!wasChecked && form_.hooks.select) form_.hooks.select(*this, std::string(name));
}

// The text is cleared so that no selection from the old list survives. Any preset text must
// therefore be set after filling, as Show does for ccb_code and ccb_type.
void StrategyDialogModel::FillItems(std::string_view name, std::vector<std::string> items) {
    ControlState& combo = MutableControl(name);
    combo.items = std::move(items);
    combo.text.clear();
}

void StrategyDialogModel::SetColor(std::string_view name, LabelColor color) { MutableControl(name).color = color; }

// The name is looked up in order: the control's messageName, then the first check step for this
// control that has a name, then its label. An unknown control gives an empty name. Example: the
// label "价格：" gives "价格".
std::string StrategyDialogModel::BoxName(std::string_view control) const {
    const auto own = std::find_if(form_.controls.begin(), form_.controls.end(),
                                  [&](const DialogControl& c) { return c.name == control; });
    if (own != form_.controls.end() && !own->messageName.empty()) return own->messageName;
    for (const CheckStep& check : form_.checks)
        if (check.control == control && !check.name.empty()) return check.name;
    if (own == form_.controls.end()) return {};
    std::string label = own->label;
    // The full-width colon takes several bytes in UTF-8, so its byte length is used for the cut
    // rather than 1.
    if (label.ends_with("：")) label.resize(label.size() - std::string_view("：").size());
    return label;
}

const std::string& StrategyDialogModel::FilledText(std::string_view control) const {
    return lingchuan::FilledText(Text(control), BoxName(control));
}

const TSysConfig& StrategyDialogModel::config() const {
    return context_.FConfig != nullptr ? *context_.FConfig : EmptyConfig();
}

// A missing name yields a static empty string, so callers can always bind a reference to the
// result.
const std::string& StrategyDialogModel::Var(std::string_view name) const {
    static const std::string empty;
    const auto it = vars_.find(name);
    return it == vars_.end() ? empty : it->second;
}

void StrategyDialogModel::SetVar(std::string_view name, std::string value) { vars_[std::string(name)] = std::move(value); }

void StrategyDialogModel::Notify() {
    if (view_ != nullptr) view_->StateChanged();
}

// Only std::exception is caught. Notify runs after success or a caught failure, so the view
// refreshes either way; any other exception skips it.
template <class F>
void StrategyDialogModel::Guarded(F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        // What the old program's platform did with an exception in a
        // handler: the handler ends and its text is shown.
        ShowMessage(e.what());
    }
    Notify();
}

// Focus is requested and the view refreshed before the prompter shows the text, so the named
// control is already focused when the message appears.
void StrategyDialogModel::ShowMessage(const std::string& text, const std::string& focus) {
    if (!focus.empty()) RequestFocus(focus);
    Notify();
    services_.prompter->ShowMessage(text, {});
}

void StrategyDialogModel::RequestFocus(const std::string& name) {
    lastFocus_ = name;
    if (view_ != nullptr) view_->FocusControl(name);
}

// --- Opening and showing ---

bool StrategyDialogModel::OpenForNewTask(const StrategyDialogContext& run) {
    // A dialog already open refuses. The current mode_ is reused here, and ClearForm empties it,
    // while presetCode_ and taskId_ keep whatever an earlier Cancel without clearing left.
    if (open_) return false;
    context_ = HandedContext(run, form_.handed, mode_);
    open_ = true;
    Show();
    return true;
}

// Order matters: the presets, the preset hook and open_ are set first. SetContract then subscribes
// the task's contract, and Show runs last, filling lists and defaults around those presets.
bool StrategyDialogModel::OpenForStoredTask(const StrategyDialogContext& run, std::string_view mode,
                                            const TQelData& task) {
    if (open_) return false;
    context_ = HandedContext(run, form_.handed, mode);
    presetCode_ = task.code;
    taskId_ = task.id;
    mode_ = std::string(mode);
    if (form_.contractBox == ContractBox::kContract) {
        SetText("lbl_stname", task.name);
        // If ProductLabel throws, the message is shown and opening goes on with no product preset.
        Guarded([&] { presetProductType_ = ProductLabel(task.code); });
    }
    SetText("edit_amount", std::to_string(task.amount));
    // Only the first target of each field is shown back. Fields with kNone or no targets keep
    // their layout text.
    for (const FieldBinding& field : form_.fields)
        if (field.preset != Preset::kNone && !field.targets.empty())
            SetText(field.control, PresetText(field.preset, task, field.targets.front()));
    if (form_.hooks.presetFromTask) form_.hooks.presetFromTask(*this, task);
    open_ = true;
    SetContract(task.code);
    Show();
    return true;
}

// Each guarded step is tried on its own, and only the first failure is reported. The non-contract
// code text and the pre-task fill are not wrapped, so an exception from them leaves Show early.
void StrategyDialogModel::Show() {
    helpVisible_ = false;
    // Each step on its own: a product table that cannot be read is reported
    // once and the rest of the dialog still fills.
    bool reported = false;
    const auto step = [&](auto&& body) {
        try {
            body();
        } catch (const std::exception& e) {
            if (!reported) services_.prompter->ShowMessage(e.what(), {});
            reported = true;
        }
    };
    const bool contract = form_.contractBox == ContractBox::kContract;
    if (contract) {
        step([&] { FillItems("ccb_type", ListProducts()); });
        step([&] {
            // An injected watch list is preferred over the global one from GetMyWatch.
            TMyWatch& watch = services_.myWatch != nullptr ? *services_.myWatch : GetMyWatch();
            FillItems("ccb_code", watch.View());
        });
    }
    if (form_.hooks.showDefaults) step([&] { form_.hooks.showDefaults(*this); });
    step([&] {
        // The default float price is written only into an empty box, so a value from a preset or
        // the showDefaults hook stays.
        if (Text("edit_floatPrice").empty())
            SetText("edit_floatPrice", FormatTickMultiple(presetCode_, config().trans.defaultFloatPrice));
    });
    if (!contract) {
        // The index of a stored task, else the first index; the code follows
        // the name shown.
        SetText("ccb_code", presetCode_.empty() ? std::string(kDefaultIndexName) : IndexNameOf(presetCode_));
        LeaveContractImpl();
    } else if (!presetCode_.empty()) {
        step([&] {
            const std::string name = GetProductName(presetCode_);
            // With presetCodeAsItem the text takes the list's "name|code" item form; otherwise the
            // bare code is used.
            SetText("ccb_code", form_.presetCodeAsItem ? name + "|" + presetCode_ : presetCode_);
            SetText("lbl_stname", name);
            SetText("lbl_spname", name);
        });
    }
    // This runs after ccb_type's items were filled, since FillItems would clear a text set
    // earlier.
    if (!presetProductType_.empty()) SetText("ccb_type", ProductItemOf(Control("ccb_type").items, presetProductType_));
    if (form_.hooks.showPresets) step([&] { form_.hooks.showPresets(*this); });
    if (form_.hasPreTask) {
        const TaskList empty;
        const TaskList& list = context_.FTaskList != nullptr ? *context_.FTaskList : empty;
        // The chosen entry is written as "id|name" below; PreTaskIdOf reads the id back from that
        // text at commit.
        FillItems("ccb_preTask", PreTaskComboEntries(list, taskId_));
        if (!taskId_.empty()) {
            const TQelDataPtr task = FindTaskInList(list, taskId_);
            if (task && !task->preTask.empty()) {
                if (const TQelDataPtr pre = FindTaskInList(list, task->preTask))
                    SetText("ccb_preTask", pre->id + "|" + pre->name);
            }
        }
    }
    Notify();
}

void StrategyDialogModel::ToggleHelp() {
    helpVisible_ = !helpVisible_;
    Notify();
}

// --- Product and contract ---

void StrategyDialogModel::SelectProduct() {
    // The product text is "name|code". Without a bar the whole text is taken as the code and the
    // name is empty.
    Guarded([&] {
        const std::string& text = Text("ccb_type");
        const size_t bar = text.find('|');
        const std::string name = bar == std::string::npos ? std::string() : text.substr(0, bar);
        const std::string code = bar == std::string::npos ? text : text.substr(bar + 1);
        FillItems("ccb_code", ListContracts(code, name));
    });
}

void StrategyDialogModel::LeaveContract() {
    Guarded([&] { LeaveContractImpl(); });
}

// Index forms map the shown name to a code and only record it. Contract forms accept either a bare
// code, which is normalised and named by lookup, or a "name|code" item. An empty box leaves
// currentCode_ as it was.
void StrategyDialogModel::LeaveContractImpl() {
    if (form_.contractBox == ContractBox::kIndex) {
        currentCode_ = IndexCodeOf(Text("ccb_code"));
        return RequestQuote();
    }
    const std::string text = Text("ccb_code");
    if (text.empty()) return;
    const size_t bar = text.find('|');
    if (bar == std::string::npos) {
        currentCode_ = NormalizeContractCode(text);
        SetText("lbl_stname", GetProductName(currentCode_));
    } else {
        currentCode_ = text.substr(bar + 1);
        // Re-choosing the code already subscribed stops here, leaving the name label and the price
        // labels untouched.
        if (!subscribedCode_.empty() && subscribedCode_ == currentCode_) return;
        SetText("lbl_stname", text.substr(0, bar));
    }
    RequestQuote();
}

// Takes the code as given, without reading or normalising the box text.
void StrategyDialogModel::SetContract(const std::string& code) {
    Guarded([&] {
        currentCode_ = code;
        RequestQuote();
    });
}

// A repeat of the subscribed code does nothing, so no labels are blanked and no second worker
// starts. Otherwise the old code's quote is released before the new one is subscribed.
void StrategyDialogModel::RequestQuote() {
    if (!subscribedCode_.empty() && subscribedCode_ == currentCode_) return;
    if (form_.contractBox == ContractBox::kIndex) {
        // No index quote to ask for: only the index last handed to the
        // price box is kept.
        if (!currentCode_.empty()) subscribedCode_ = currentCode_;
        return;
    }
    if (context_.proxy != nullptr) context_.proxy->ReleasePrice(TCTPProxy::kDialogKey, subscribedCode_);
    if (currentCode_.empty()) return;
    subscribedCode_ = currentCode_;
    // The figures of the previous contract go: nothing, the range check
    // included, may judge the new contract by them until its quote arrives.
    for (const PriceLabel& label : PriceBoxLabels()) SetText(label.name, {});
    for (const std::string& label : form_.rateLabels) {
        SetText(label, {});
        MutableControl(label).color = LabelColor::kDefault;
    }
    // Each new contract gets the configured default float price again, formatted by
    // FormatTickMultiple for that contract.
    SetText("edit_floatPrice", FormatTickMultiple(currentCode_, config().trans.defaultFloatPrice));
    StartQuoteWorker(currentCode_);
}

// Without a runner or a proxy no quote is fetched, and the price labels stay blank. The fetch
// lambda captures only the proxy and the code, never this; the delivery lambda touches the model
// only while the alive flag holds.
void StrategyDialogModel::StartQuoteWorker(const std::string& code) {
    QuoteWorkerRunner* runner = services_.quoteRunner;
    TCTPProxy* proxy = context_.proxy;
    if (runner == nullptr || proxy == nullptr) return;
    if (form_.previousWorkerWaitMs > 0) runner->WaitForLast(form_.previousWorkerWaitMs);
    std::weak_ptr<bool> alive = alive_;
    runner->Start([proxy, code](const WorkerWait& wait) { return FetchDialogQuote(*proxy, code, wait); },
                  [this, alive, code](QuoteSnapshot quote) {
                      // Locking the weak_ptr keeps the flag itself alive while it is tested, and
                      // the destructor has set it false if the model is gone.
                      const auto token = alive.lock();
                      if (token && *token) ShowQuote(code, quote);
                  });
}

// Nothing is shown for an empty snapshot. The contract name label is copied into lbl_spname, and
// lbl_splastprice receives the pre-settlement price.
void StrategyDialogModel::ShowQuote(const std::string& code, const QuoteSnapshot& quote) {
    // An older worker's answer, or one for a dialog cleared meanwhile.
    if (!quote || code != subscribedCode_) return;
    SetText("lbl_spcode", code);
    SetText("lbl_spname", Text("lbl_stname"));
    SetText("lbl_spprice", FormatMoney(quote->lastPrice));
    SetText("lbl_spopenprice", FormatMoney(quote->openPrice));
    SetText("lbl_sphighprice", FormatMoney(quote->highestPrice));
    SetText("lbl_splowprice", FormatMoney(quote->lowestPrice));
    SetText("lbl_splastprice", FormatMoney(quote->preSettlementPrice));
    SetText("lbl_sprate", FormatMoney(quote->changeRate));
    SetText("lbl_sztPrice", FormatMoney(quote->upperLimitPrice));
    SetText("lbl_sdtprice", FormatMoney(quote->lowerLimitPrice));
    Notify();
}

// Releases by currentCode_, not by subscribedCode_.
void StrategyDialogModel::ReleaseDialogQuote() {
    if (context_.proxy != nullptr) context_.proxy->ReleasePrice(TCTPProxy::kDialogKey, currentCode_);
}

// --- The member's events ---

void StrategyDialogModel::Leave(const std::string& control) {
    if (form_.hooks.leave) Guarded([&] { form_.hooks.leave(*this, control); });
}

// The product and contract combos are handled by the model itself; every other control goes to the
// form's select hook.
void StrategyDialogModel::Select(const std::string& control) {
    if (control == "ccb_type") return SelectProduct();
    if (control == "ccb_code") return LeaveContract();
    if (form_.hooks.select) Guarded([&] { form_.hooks.select(*this, control); });
}

void StrategyDialogModel::Change(const std::string& control) {
    // In an index form each text change of the code box takes effect at once, while contract forms
    // wait for a select or leave event.
    if (control == "ccb_code" && form_.contractBox == ContractBox::kIndex) return LeaveContract();
    if (form_.hooks.change) Guarded([&] { form_.hooks.change(*this, control); });
}

// A radio goes through CheckRadio, which fires the hook only on a change. Any other control
// toggles checked and always calls the select hook. An unknown name throws inside Guarded and is
// shown as a message.
void StrategyDialogModel::Click(const std::string& control) {
    Guarded([&] {
        ControlState& state = MutableControl(control);
        if (state.type == ControlType::kRadio) {
            CheckRadio(control);
        } else {
            state.checked = !state.checked;
            if (form_.hooks.select) form_.hooks.select(*this, control);
        }
    });
}

// A control the model does not know lets every key through.
bool StrategyDialogModel::KeyPasses(const std::string& control, char32_t key, bool hasSelection) const {
    const auto it = controls_.find(control);
    if (it == controls_.end()) return true;
    return lingchuan::KeyPasses(it->second.filter, it->second.text, key, hasSelection);
}

// The rate is measured against lbl_spprice while the current time text compares below "09:30",
// else against lbl_splastprice. Example: price 105 against 100 gives +5.00% in red, 95 gives a
// negative rate in green, and a zero reference gives 0.00% in black. A blank price changes
// nothing, and a non-number throws from StrictFloatOf.
void StrategyDialogModel::ShowRate(const std::string& priceControl, const std::string& rateLabel) {
    const std::string& text = Text(priceControl);
    if (IsBlank(text)) return;
    const float price = StrictFloatOf(text);
    const std::string& refText = FormatNow("hh:mm") < "09:30" ? Text("lbl_spprice") : Text("lbl_splastprice");
    const float reference = static_cast<float>(TextToFloat(refText));
    const float rate = IsZero(reference) ? 0.0f : (price - reference) * 100.0f / reference;
    std::string shown = FormatFixed(rate, 2) + "%";
    LabelColor color = LabelColor::kBlack;
    switch (CompareFloat(rate, 0)) {
        case 1:
            shown = "+" + shown;
            color = LabelColor::kRed;
            break;
        case -1:
            color = LabelColor::kGreen;
            break;
        default:
            break;
    }
    SetText(rateLabel, shown);
    SetColor(rateLabel, color);
}

// --- OK ---

void StrategyDialogModel::Ok() {
    // okRunning_ brackets the checks so the view can show a busy state. When a confirmation
    // question is opened, OkChecks returns at once and the flag drops again until the answer
    // comes.
    if (!open_ || Busy()) return;
    okRunning_ = true;
    Notify();
    Guarded([&] { OkChecks(); });
    okRunning_ = false;
    Notify();
}

// The order is: take the code, require a selection in contract forms, check the monitor limit, run
// the form checks, then check the typed texts. The first failure shows its message and ends OK.
void StrategyDialogModel::OkChecks() {
    // A code typed and confirmed without leaving the box (a shortcut key)
    // is taken first, so that no task is made without its contract.
    if (currentCode_.empty() && !Text("ccb_code").empty()) LeaveContractImpl();

    if (form_.contractBox == ContractBox::kContract) {
        if (const FieldCheck selected = CheckSelected(Text("ccb_code"), form_.contractCheckName); !selected)
            return ShowMessage(selected.message, "ccb_code");
    }
    if (context_.FMonitorGrid != nullptr && !CanMonitorContract(*context_.FMonitorGrid, currentCode_))
        return ShowMessage(form_.limitPrefix + std::to_string(kMaxMonitoredContracts) + "个！");
    for (const CheckStep& check : form_.checks)
        if (!RunCheck(check)) return;
    if (!CheckTypedTexts()) return;

    // The question is asked only when submitPrompt is "1". Its answer arrives later. The
    // generation captured here is voided by any ClearForm in between, and the alive flag covers
    // destruction.
    if (config().trans.submitPrompt == "1") {
        questionPending_ = true;
        const unsigned generation = generation_;
        std::weak_ptr<bool> alive = alive_;
        services_.prompter->Ask("确定要提交吗？", "提示", [this, alive, generation](bool yes) {
            const auto token = alive.lock();
            if (!token || !*token) return;
            questionPending_ = false;
            if (yes && open_ && generation == generation_) {
                okRunning_ = true;
                // The task may have moved on while the question was open (a
                // stepped task ordered another part): its checks again first.
                Guarded([&] {
                    // On a yes, only the form's check steps run again; the monitor limit and the
                    // typed-text checks are not repeated.
                    for (const CheckStep& check : form_.checks)
                        if (!RunCheck(check)) return;
                    Commit();
                });
                okRunning_ = false;
            }
            Notify();
        });
        return;
    }
    Commit();
}

// A step whose when predicate is false passes. Required and lot checks use the box's enabled
// state, and their failures focus the box. A price text failure is shown without moving focus.
bool StrategyDialogModel::RunCheck(const CheckStep& check) {
    if (check.when && !check.when(*this)) return true;
    switch (check.form) {
        case CheckStep::Form::kRequired:
        case CheckStep::Form::kLots: {
            const ControlState& box = Control(check.control);
            const FieldCheck result = check.form == CheckStep::Form::kLots
                                          ? CheckLots(box.text, box.enabled, check.name)
                                          : CheckRequired(box.text, box.enabled, check.name);
            if (result) return true;
            ShowMessage(result.message, check.control);
            return false;
        }
        case CheckStep::Form::kPriceText: {
            const FieldCheck result = CheckPriceText(Text(check.control), check.name);
            if (result) return true;
            ShowMessage(result.message);
            return false;
        }
        case CheckStep::Form::kPriceWindow:
            // The price window is checked only when checkPrice is "1". It is judged against the
            // limit labels, which RequestQuote blanked until the new contract's quote arrives.
            if (config().trans.checkPrice != "1") return true;
            if (PriceInWindow(Text(check.control), Text("lbl_sdtprice"), Text("lbl_sztPrice"))) return true;
            ShowMessage(check.name + "超过交易价格范围！", check.control);
            return false;
        case CheckStep::Form::kCustom:
            // A custom step without a function passes.
            if (!check.custom) return true;
            if (const std::optional<CheckFailure> failure = check.custom(*this)) {
                ShowMessage(failure->message, failure->focus);
                return false;
            }
            return true;
    }
    return true;
}

// The contract code and name are checked first, then each field that has a safe name and whose
// when predicate holds. A field's source, when present, replaces the control's text.
bool StrategyDialogModel::CheckTypedTexts() {
    // The store lines and the my-contract file have no escaping: a separator
    // typed into a text that reaches them would break the line.
    const auto safe = [this](const std::string& text, const std::string& name, const std::string& focus) {
        const FieldCheck check = CheckStoreSafeText(text, name);
        if (!check) ShowMessage(check.message, focus);
        return check.ok;
    };
    if (!safe(currentCode_, "合约代码", "ccb_code") || !safe(Text("lbl_stname"), "合约名称", "ccb_code")) return false;
    for (const FieldBinding& field : form_.fields) {
        if (field.safeName.empty() || (field.when && !field.when(*this))) continue;
        if (!safe(field.source ? field.source(*this) : Text(field.control), field.safeName, field.control)) return false;
    }
    return true;
}

// A commit hook returning true means the form has done its own commit, so the standard
// monitored-task path is skipped.
void StrategyDialogModel::Commit() {
    if (form_.hooks.commit && form_.hooks.commit(*this)) return;
    CommitMonitoredTask();
}

// Lenient float, int and text conversions take the box text as it is, even empty. Strict and time
// conversions need a filled box, and FilledText throws otherwise. Text from a field's source
// bypasses the filled check.
void StrategyDialogModel::CommitMonitoredTask() {

    // Every value first: a text that is no number ends OK here, with no id
    // drawn and the stored task untouched.
    std::vector<std::pair<const FieldBinding*, FieldValue>> values;
    for (const FieldBinding& field : form_.fields) {
        if (field.when && !field.when(*this)) continue;
        const bool takesEmpty = field.conversion == Conversion::kFloat || field.conversion == Conversion::kInt ||
                                field.conversion == Conversion::kText;
        const std::string& text = field.source ? field.source(*this)
                                  : takesEmpty ? Text(field.control)
                                               : FilledText(field.control);
        values.emplace_back(&field, Convert(field.conversion, text));
    }

    // A modified task keeps its row; a re-monitored one takes a new row.
    const OkTarget target = FindOkTarget(context_, taskId_, mode_);
    // With no target, the refusal is shown and nothing is changed.
    if (!target.task) return ShowMessage(target.refusal);
    const TQelDataPtr& task = target.task;
    int row = target.row;
    // The context must carry both a task list and a monitor grid here, since both are
    // dereferenced.
    TaskList& list = *context_.FTaskList;
    GridModel& grid = *context_.FMonitorGrid;

    task->code = currentCode_;
    if (form_.setsProductText) task->productText = Text("ccb_type");
    task->name = Text("lbl_stname");
    task->kind = form_.kind;
    for (const auto& [field, value] : values)
        for (const FieldTarget& target : field->targets) Assign(*task, target, value);
    if (form_.hasPreTask) task->preTask = PreTaskIdOf(Text("ccb_preTask"));
    task->status = kStatusActive;

    // A new task is appended and takes the first free row. A stored task outside modify mode also
    // takes a new row, and modify keeps the target's row.
    if (taskId_.empty()) {
        list.push_back(task);
        row = FirstFreeGridRow(grid);
    } else if (mode_ != kModeModify) {
        row = FirstFreeGridRow(grid);
    }
    WriteTaskRow(grid, row, *task);

    // If storing fails, its message is shown through the callback and OK ends with the dialog
    // still open and filled.
    if (!StoreOrWithdrawOkTask(context_, task, mode_, row, taskId_.empty(), [this](const std::string& text) { ShowMessage(text); }))
        return;
    if (context_.FPageControl != nullptr) ShowTaskTabs(*context_.FPageControl);
    if (form_.hooks.committed) form_.hooks.committed(*this, *task);
    FinishOk();
}

// A watch-list failure only shows a message, and the form is cleared and closed either way.
void StrategyDialogModel::FinishOk() {
    if (form_.contractBox == ContractBox::kContract) {
        try {
            TMyWatch& watch = services_.myWatch != nullptr ? *services_.myWatch : GetMyWatch();
            watch.Add(currentCode_, Text("lbl_stname"));
        } catch (const std::exception& e) {
            ShowMessage(e.what());  // the task stands; only the list entry is missing
        }
    }
    ClearForm();
    Close();
}

// --- Cancel, ClearForm, close ---

void StrategyDialogModel::Cancel() {
    // The form's flags decide whether the quote is released and the form cleared. A dialog closed
    // without clearing keeps its values and codes for the next open.
    if (!open_ || Busy()) return;
    if (form_.cancelReleasesQuote) ReleaseDialogQuote();
    if (form_.cancelClearsForm) ClearForm();
    Close();
}

// Only layout controls get their text, enabled and checked state and color reset; combo items
// stay. Family boxes not in the layout keep their text, while the price labels are blanked below.
// Incrementing generation_ voids any confirmation answer still pending.
void StrategyDialogModel::ClearForm() {
    for (const DialogControl& control : form_.controls) {
        ControlState& state = MutableControl(control.name);
        switch (control.clear) {
            case ClearText::kEmpty:
                state.text.clear();
                break;
            case ClearText::kReset:
                state.text = control.clearText;
                break;
            case ClearText::kKeep:
                break;
        }
        state.enabled = control.enabled;
        state.checked = control.checked;
        state.color = LabelColor::kDefault;
    }
    for (const PriceLabel& label : PriceBoxLabels()) {
        const std::string_view name = label.name;
        // With clearKeepsLimitLabels the upper and lower limit labels keep their text.
        if (form_.clearKeepsLimitLabels && (name == "lbl_sztPrice" || name == "lbl_sdtprice")) continue;
        SetText(name, {});
    }
    presetCode_.clear();
    presetProductType_.clear();
    taskId_.clear();
    mode_.clear();
    currentCode_.clear();
    subscribedCode_.clear();
    ++generation_;
    if (form_.hooks.afterClear) form_.hooks.afterClear(*this);
}

// open_ drops before the view closes, so Ok and Cancel arriving meanwhile return at once.
void StrategyDialogModel::Close() {
    open_ = false;
    Notify();
    if (view_ != nullptr) view_->CloseDialog();
}

}  // namespace lingchuan
