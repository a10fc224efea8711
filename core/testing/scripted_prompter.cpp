/*
 * Records messages and questions as entries in call order and calls their callbacks at once,
 * inside the same call, unless questions are being held.
 */
#include "core/testing/scripted_prompter.h"

namespace lingchuan::testing {

void ScriptedPrompter::ShowMessage(const std::string& text, std::function<void()> closed) {
    entries_.push_back({false, text, {}});
    if (closed) closed();
}

void ScriptedPrompter::Ask(const std::string& text, const std::string& caption,
                           std::function<void(bool yes)> answered) {
    entries_.push_back({true, text, caption});
    // A held question stores only its callback and takes nothing from the script, so queued
    // answers stay for later questions that are not held.
    if (hold_) {
        pending_.push_back(std::move(answered));
        return;
    }
    bool yes = true;
    if (!answers_.empty()) {
        yes = answers_.front();
        answers_.pop_front();
    }
    if (answered) answered(yes);
}

void ScriptedPrompter::QueueAnswers(std::initializer_list<bool> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
}

void ScriptedPrompter::AnswerPending(bool yes) {
    // With nothing pending the call does nothing.
    if (pending_.empty()) return;
    auto answered = std::move(pending_.front());
    pending_.pop_front();
    if (answered) answered(yes);
}

std::vector<std::string> ScriptedPrompter::messages() const {
    std::vector<std::string> texts;
    for (const Entry& entry : entries_)
        if (!entry.question) texts.push_back(entry.text);
    return texts;
}

std::string ScriptedPrompter::lastMessage() const {
    // Searches from the end and skips questions, so a later question does not hide the last
    // message.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (!it->question) return it->text;
    return {};
}

}  // namespace lingchuan::testing
