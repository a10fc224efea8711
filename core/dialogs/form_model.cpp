/*
 * Keeps each control's state in a name-ordered map whose std::less<> comparator lets string_view
 * names be looked up without building a string. Reading or changing an unknown control raises
 * std::out_of_range, but KeyPasses lets any key through for one. Messages record and move the
 * focus, tell the view, then go through the Prompter. The destructor clears the shared alive flag
 * so that late callbacks holding AliveToken can tell the model is gone.
 */
#include "core/dialogs/form_model.h"

#include <stdexcept>

#include "core/ports/prompter.h"

namespace lingchuan {

FormModel::FormModel(Prompter& prompter) : prompter_(prompter) {}

// A token locked by a waiting call keeps the bool alive but reads false after this.
FormModel::~FormModel() { *alive_ = false; }

// Re-adding a name resets its type and filter but keeps its text and tick.
ControlState& FormModel::AddControl(std::string name, ControlType type, KeyFilter filter) {
    ControlState& state = controls_[std::move(name)];
    state.type = type;
    state.filter = filter;
    return state;
}

bool FormModel::HasControl(std::string_view name) const { return controls_.count(name) != 0; }

const ControlState& FormModel::Control(std::string_view name) const {
    const auto it = controls_.find(name);
    if (it == controls_.end()) throw std::out_of_range("no control " + std::string(name));
    return it->second;
}

ControlState& FormModel::MutableControl(std::string_view name) {
    const auto it = controls_.find(name);
    if (it == controls_.end()) throw std::out_of_range("no control " + std::string(name));
    return it->second;
}

const std::string& FormModel::Text(std::string_view name) const { return Control(name).text; }

void FormModel::SetText(std::string_view name, std::string text) { MutableControl(name).text = std::move(text); }

void FormModel::SetChecked(std::string_view name, bool checked) { MutableControl(name).checked = checked; }

void FormModel::FillItems(std::string_view name, std::vector<std::string> items) {
    ControlState& combo = MutableControl(name);
    combo.items = std::move(items);
    combo.text.clear();
}

bool FormModel::KeyPasses(const std::string& control, char32_t key, bool hasSelection) const {
    const auto it = controls_.find(control);
    // Keys for a control the model does not know are never filtered.
    if (it == controls_.end()) return true;
    return lingchuan::KeyPasses(it->second.filter, it->second.text, key, hasSelection);
}

void FormModel::ShowMessage(const std::string& text, const std::string& focus) {
    if (!focus.empty()) {
        // The focus is recorded even with no view attached.
        lastFocus_ = focus;
        if (view_ != nullptr) view_->FocusControl(focus);
    }
    Notify();
    prompter_.ShowMessage(text, {});
}

void FormModel::Notify() {
    if (view_ != nullptr) view_->StateChanged();
}

void FormModel::Close() {
    // The open flag is cleared before the view hears of it, so the view reads IsOpen false.
    open_ = false;
    Notify();
    if (view_ != nullptr) view_->CloseDialog();
}

}  // namespace lingchuan
