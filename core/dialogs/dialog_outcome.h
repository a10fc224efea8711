#pragma once
// What the OK button of a settings dialog leads to: either the dialog's work
// is done (it closes), or a message to show and the box to put the focus on
// (the dialog stays open and nothing was written).
#include <string>

namespace lingchuan {

struct DialogOutcome {
    bool done = false;
    std::string message;  // to show; may be set when done (a warning)
    std::string focus;    // object name of the box at fault; "" for none

    static DialogOutcome Done() { return {true, {}, {}}; }
    static DialogOutcome Refused(std::string message, std::string focus = {}) {
        return {false, std::move(message), std::move(focus)};
    }
};

}  // namespace lingchuan
