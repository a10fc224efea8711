#pragma once
// A prompter for tests: it records every message and question, closes
// messages at once and answers questions from a script (Yes when the script
// is empty), or holds them until the test answers.
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/ports/prompter.h"

namespace lingchuan::testing {

class ScriptedPrompter final : public Prompter {
public:
    struct Entry {
        bool question = false;
        std::string text;
        std::string caption;  // questions only
    };

    void ShowMessage(const std::string& text, std::function<void()> closed) override;
    void Ask(const std::string& text, const std::string& caption,
             std::function<void(bool yes)> answered) override;

    // The answers of the next questions, in order.
    void QueueAnswers(std::initializer_list<bool> answers);
    // While holding, questions wait for AnswerPending instead of the script.
    void HoldAnswers(bool hold) { hold_ = hold; }
    bool HasPendingQuestion() const { return !pending_.empty(); }
    // Answers the oldest held question.
    void AnswerPending(bool yes);

    const std::vector<Entry>& entries() const { return entries_; }
    // The texts of the messages (not the questions), in order.
    std::vector<std::string> messages() const;
    // The text of the last message, "" when there was none.
    std::string lastMessage() const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    std::deque<bool> answers_;
    bool hold_ = false;
    std::deque<std::function<void(bool)>> pending_;
};

}  // namespace lingchuan::testing
