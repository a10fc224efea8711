#pragma once
// The state of a dialog that is not built from a strategy table (the
// condition dialogs, the condition picker, the emergency clearing): its
// controls by object name, the focus, messages through the Prompter, the
// window it tells of changes, and whether it is shown. Each such dialog
// derives from it and adds its own events.
//
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogs/strategy_dialog_model.h"

namespace lingchuan {

class Prompter;

class FormModel {
public:
    explicit FormModel(Prompter& prompter);
    virtual ~FormModel();
    FormModel(const FormModel&) = delete;
    FormModel& operator=(const FormModel&) = delete;

    // Not owned; null: nobody is told.
    void SetView(StrategyDialogView* view) { view_ = view; }
    bool IsOpen() const { return open_; }

    bool HasControl(std::string_view name) const;
    const ControlState& Control(std::string_view name) const;  // raises std::out_of_range
    const std::string& Text(std::string_view name) const;
    void SetText(std::string_view name, std::string text);     // as typed: no event runs
    bool Checked(std::string_view name) const { return Control(name).checked; }
    void SetChecked(std::string_view name, bool checked);      // as clicked: no event runs
    // Replaces a combo's items and empties its text.
    void FillItems(std::string_view name, std::vector<std::string> items);
    bool KeyPasses(const std::string& control, char32_t key, bool hasSelection) const;
    // The control given the focus last ("" none).
    const std::string& lastFocus() const { return lastFocus_; }

protected:
    ControlState& AddControl(std::string name, ControlType type, KeyFilter filter = KeyFilter::kNone);
    ControlState& MutableControl(std::string_view name);
    Prompter& prompter() { return prompter_; }
    // Shows a message; the focus goes to `focus` first unless it is "".
    void ShowMessage(const std::string& text, const std::string& focus = {});
    void Notify();
    // Runs an event's body: an exception ends the event with its text shown
    // (what the old program's platform did); the window is told either way.
    template <class F>
    void Guarded(F&& body);
    void SetOpen() { open_ = true; }
    void Close();
    // False once the model is gone: check in a callback that may come late.
    std::weak_ptr<bool> AliveToken() const { return alive_; }

private:
    Prompter& prompter_;
    StrategyDialogView* view_ = nullptr;
    std::map<std::string, ControlState, std::less<>> controls_;
    std::string lastFocus_;
    bool open_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class F>
void FormModel::Guarded(F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
    Notify();
}

}  // namespace lingchuan
