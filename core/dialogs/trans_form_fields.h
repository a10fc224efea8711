#pragma once
// The trading-defaults dialog "系统设置" without its window: the values of
// its controls, taken from the program settings when it shows, checked and
// written back to "system.ini" when the trader confirms. Every setting takes
// effect where it is next read; nothing is reconnected or restarted.
#include <string>

#include "core/dialogs/dialog_outcome.h"
#include "core/files/sys_config.h"

namespace lingchuan {

struct TransFormFields {
    // Tab "基本设置".
    std::string exitPolicy;  // "2" rb_closeTrans, "3" rb_closeComputer, "4" rb_noClose, "" no choice
    bool audio = false;        // cb_audio        basic-audioPrompt
    bool optimize = false;     // cb_optimize     basic-optimize
    bool minToTray = false;    // cb_minToTray    basic-minToTray
    bool quickAccess = false;  // cb_quickAccess  basic-quickAccess
    // Tab "交易设置"; the edit boxes hold their texts as typed.
    std::string floatPrice;    // edit_floatPrice  transaction-defaultFloatPrice
    bool submitPrompt = false; // rb_submitPrompt1 "提醒" (else rb_submitPrompt2) basic-submitPrompt
    bool checkPrice = false;   // cb_checkPrice    check-price
    bool checkTime = false;    // cb_checkTime     check-time
    std::string trackPrice0;   // edit_trackPrice0 transaction-defaultTrackPrice0
    std::string popback;       // edit_popback     transaction-defaultPopback
    std::string trackPrice;    // edit_trackPrice  transaction-defaultTrackPrice
    std::string fallback;      // edit_fallback    transaction-defaultFallback
    std::string crossTime1;    // edit_crossTime1  transaction-defaultCrossTime1
    std::string crossTime;     // edit_crossTime   transaction-defaultCrossTime
    std::string popback1;      // edit_popback1    transaction-defaultPopback1
    std::string fallback1;     // edit_fallback1   transaction-defaultFallback1

    bool operator==(const TransFormFields&) const = default;
};

// The controls as the dialog shows them for these settings. An exit policy
// other than "2", "3" or "4" gives no exit choice (""): the dialog then
// leaves its exit buttons as they are.
TransFormFields LoadTransFormFields(const TTransParam& trans);

// The OK button: checks the boxes in the dialog's order (the first failure
// is refused with its message and box, and nothing changes), then writes
// every value into `config.trans`, saves "system.ini" and, when the desktop
// shortcut is now wanted, creates it (an existing one is left alone). With
// no exit button checked the exit policy keeps its value. The notification
// keys without a control keep their values (their use flags saved as "1" or
// "0"); no other key is touched. When the file cannot be written the
// settings in memory go back to what they were and the error is refused.
DialogOutcome ConfirmTransForm(TSysConfig& config, const TransFormFields& fields);

}  // namespace lingchuan
