#pragma once
// Keeps the computer and its display from going idle while the desk runs.
#include <string>

namespace lingchuan {

class KeepAwake {
public:
    virtual ~KeepAwake() = default;
    // Tells the desktop that the system and the display are in use; called
    // every 20 seconds by the keep-awake timer. Never blocks.
    virtual void Poke() = 0;
    // What is in use, for the log.
    virtual std::string Describe() const = 0;
};

}  // namespace lingchuan
