#pragma once
// The order-mode flag: the state of the main window's auto-order box
// "自动下单", kept in "qel.ini" in the program folder under "transMode"
// ("1" ticked, "0" not, "" never saved). No trading step reads it.
#include <memory>
#include <string>

#include "core/files/qel_properties.h"

namespace lingchuan {

class TConfig {
public:
    // Opens "qel.ini" in the program folder (created empty when missing).
    TConfig();
    // Writes "transMode" and saves the file.
    void Save();

    std::string fileName;  // "qel.ini"
    std::string transMode;
    std::unique_ptr<TQelProperties> props;
};

// The process-wide flag object, created on first use; when creation fails
// nothing is kept and the next call tries again. Main thread only.
TConfig& GetConfig();

// Tests: forget the process-wide flag object.
void ResetConfigForTesting();

}  // namespace lingchuan
