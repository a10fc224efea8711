/*
 * Converts between the settings' text values and the dialog's fields: loading turns "1" flags into
 * bools. Confirming validates the number boxes through a table of member pointers, copies every
 * field back with bools written as "1" or "0", and then saves. A snapshot of the trans settings
 * taken before the copy is restored if saving throws. The desktop shortcut is created only after a
 * successful save.
 */
#include "core/dialogs/trans_form_fields.h"

#include "core/dialogs/setting_text_check.h"
#include "core/files/logger.h"
#include "core/ports/platform.h"
#include "core/session/desk_session.h"
#include "core/text/errors.h"
#include "core/text/number_text.h"

namespace lingchuan {
namespace {

// Writes a flag the way the settings store it: true as "1", false as "0".
std::string Flag(bool on) { return on ? "1" : "0"; }

// One row of the number table: the field to test, whether it must be an integer rather than any
// float, the box to focus and the message to show.
struct NumberCheck {
    std::string TransFormFields::*field;
    bool integer;
    const char* box;
    const char* message;
};

// In the order the dialog checks them. The two rebound and the two fallback
// boxes share their labels, and so their messages; the focus tells them apart.
const NumberCheck kChecks[] = {
    {&TransFormFields::floatPrice, true, "edit_floatPrice", "默认浮动价差填写错误！"},
    {&TransFormFields::trackPrice0, false, "edit_trackPrice0", "默认买入跟踪差价填写错误！"},
    {&TransFormFields::popback, false, "edit_popback", "默认反弹幅度填写错误！"},
    {&TransFormFields::trackPrice, false, "edit_trackPrice", "默认卖出跟踪差价填写错误！"},
    {&TransFormFields::fallback, false, "edit_fallback", "默认回跌幅度填写错误！"},
    {&TransFormFields::crossTime, true, "edit_crossTime", "默认有效穿越时间填写错误！"},
    {&TransFormFields::popback1, false, "edit_popback1", "默认反弹幅度填写错误！"},
    {&TransFormFields::fallback1, false, "edit_fallback1", "默认回跌幅度填写错误！"},
};

void Apply(const TransFormFields& fields, TTransParam& trans) {
    // An empty exitPolicy (no exit radio chosen) keeps the stored policy.
    if (!fields.exitPolicy.empty()) trans.exitPolicy = fields.exitPolicy;
    trans.audioPrompt = Flag(fields.audio);
    trans.optimize = Flag(fields.optimize);
    trans.minToTray = Flag(fields.minToTray);
    trans.quickAccess = Flag(fields.quickAccess);
    trans.defaultFloatPrice = fields.floatPrice;
    trans.submitPrompt = Flag(fields.submitPrompt);
    trans.checkPrice = Flag(fields.checkPrice);
    trans.checkTime = Flag(fields.checkTime);
    trans.defaultTrackPrice0 = fields.trackPrice0;
    trans.defaultPopback = fields.popback;
    trans.defaultTrackPrice = fields.trackPrice;
    trans.defaultFallback = fields.fallback;
    trans.defaultCrossTime1 = fields.crossTime1;
    trans.defaultCrossTime = fields.crossTime;
    trans.defaultPopback1 = fields.popback1;
    trans.defaultFallback1 = fields.fallback1;
    // The notification settings have no control: kept, their flags made 0/1.
    trans.fetionUse = Flag(trans.fetionUse == "1");
    trans.useEmail = Flag(trans.useEmail == "1");
}

}  // namespace

TransFormFields LoadTransFormFields(const TTransParam& trans) {
    TransFormFields fields;
    // Any other stored value, such as "1" or an empty text, loads as no choice.
    if (trans.exitPolicy == "2" || trans.exitPolicy == "3" || trans.exitPolicy == "4") fields.exitPolicy = trans.exitPolicy;
    fields.audio = trans.audioPrompt == "1";
    fields.optimize = trans.optimize == "1";
    fields.minToTray = trans.minToTray == "1";
    fields.quickAccess = trans.quickAccess == "1";
    fields.floatPrice = trans.defaultFloatPrice;
    fields.submitPrompt = trans.submitPrompt == "1";
    fields.checkPrice = trans.checkPrice == "1";
    fields.checkTime = trans.checkTime == "1";
    fields.trackPrice0 = trans.defaultTrackPrice0;
    fields.popback = trans.defaultPopback;
    fields.trackPrice = trans.defaultTrackPrice;
    fields.fallback = trans.defaultFallback;
    fields.crossTime1 = trans.defaultCrossTime1;
    fields.crossTime = trans.defaultCrossTime;
    fields.popback1 = trans.defaultPopback1;
    fields.fallback1 = trans.defaultFallback1;
    return fields;
}

DialogOutcome ConfirmTransForm(TSysConfig& config, const TransFormFields& fields) {
    // Returns at the first box that fails, before anything is written; crossTime1 is not in this
    // table.
    for (const NumberCheck& check : kChecks) {
        const std::string& text = fields.*check.field;
        if (!(check.integer ? IsInteger(text) : IsFloat(text))) return DialogOutcome::Refused(check.message, check.box);
    }
    // The break-through minutes are not checked as a number (an empty box is
    // saved empty), but must still fit the settings file.
    if (const FieldCheck safe = CheckSettingText(fields.crossTime1, "默认击穿时间"); !safe)
        return DialogOutcome::Refused(safe.message, "edit_crossTime1");

    // Copied before Apply so that a failed save can put every trans value back.
    const TTransParam before = config.trans;
    Apply(fields, config.trans);
    try {
        SaveSysConfig(config);
    } catch (const Error& error) {
        // The error is logged, and its text goes into the refusal shown to the trader.
        config.trans = before;
        WriteLog(std::string("Exception:save system settings ") + error.what());
        return DialogOutcome::Refused(std::string("系统设置保存失败：") + error.what());
    }
    // Reads the value Apply just wrote, so the shortcut follows the new quickAccess setting.
    if (config.trans.quickAccess == "1") CreateDesktopShortcut(kDeskTitle);
    return DialogOutcome::Done();
}

}  // namespace lingchuan
