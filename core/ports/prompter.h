#pragma once
// The Prompter port: the message boxes and yes/no questions of the desk.
//
// The desk shows them window-modal over the window that asks, without a
// nested event loop: the monitoring pass may be waiting further down the
// call stack, and a box left open must not hold it there. So neither call
// blocks until the box closes; what follows the box runs in the callback.
// Tests use a ScriptedPrompter (core/testing/scripted_prompter.h).
#include <functional>
#include <string>
#include <utility>

namespace lingchuan {

class Prompter {
public:
    virtual ~Prompter() = default;

    // A message with an OK button under the program's title (what the old
    // program's ShowMessage gave). `closed`, when set, runs once the box is
    // closed.
    virtual void ShowMessage(const std::string& text, std::function<void()> closed) = 0;

    // A question with the buttons Yes and No and no icon. `answered` runs
    // once with true for Yes; closing the box any other way answers No.
    virtual void Ask(const std::string& text, const std::string& caption,
                     std::function<void(bool yes)> answered) = 0;

    // A request for consent with the buttons OK and Cancel and an
    // information icon. `answered` runs once with true for OK. Where a form
    // has no such box it is asked as a question.
    virtual void Confirm(const std::string& text, const std::string& caption,
                         std::function<void(bool ok)> answered) {
        Ask(text, caption, std::move(answered));
    }
};

}  // namespace lingchuan
