/*
 * Maps the eight connection boxes to and from the trans settings through one table of member
 * pointers, so loading, checking and saving walk the same eight pairs in the same order.
 * ConfirmConnectForm checks every text before changing anything, then writes the texts and saves,
 * and puts the old trans block back if saving throws.
 */
#include "core/dialogs/connect_form_fields.h"

#include "core/dialogs/setting_text_check.h"
#include "core/files/logger.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

// Each row ties a form field to its settings key, to the box that gets the focus on refusal and to
// the label used in the message.
struct Box {
    std::string ConnectFormFields::*field;
    std::string TTransParam::*key;
    const char* name;
    const char* label;  // tab and label, for the message
};

const Box kBoxes[] = {
    {&ConnectFormFields::mdBroker, &TTransParam::mdBroker, "edit_broker", "行情设置：经纪公司代码"},
    {&ConnectFormFields::mdInvestor, &TTransParam::mdInvestor, "edit_investor", "行情设置：投资者代码"},
    {&ConnectFormFields::mdPassword, &TTransParam::mdPassword, "edit_password", "行情设置：用户密码"},
    {&ConnectFormFields::mdFrontAddress, &TTransParam::mdFrontAddress, "memo_frontaddress", "行情设置：前置地址"},
    {&ConnectFormFields::tradeBroker, &TTransParam::tradeBroker, "edit_broker1", "交易设置：经纪公司代码"},
    {&ConnectFormFields::tradeInvestor, &TTransParam::tradeInvestor, "edit_investor1", "交易设置：投资者代码"},
    {&ConnectFormFields::tradePassword, &TTransParam::tradePassword, "edit_password1", "交易设置：用户密码"},
    {&ConnectFormFields::tradeFrontAddress, &TTransParam::tradeFrontAddress, "memo_frontaddress1",
     "交易设置：前置地址"},
};

}  // namespace

ConnectFormFields LoadConnectFormFields(const TTransParam& trans) {
    ConnectFormFields fields;
    for (const Box& box : kBoxes) fields.*box.field = trans.*box.key;
    return fields;
}

DialogOutcome ConfirmConnectForm(TSysConfig& config, const ConnectFormFields& fields) {
    // The first text that fails stops the loop, and the refusal names that box; the settings are
    // still untouched at this point.
    for (const Box& box : kBoxes)
        if (const FieldCheck safe = CheckSettingText(fields.*box.field, box.label); !safe)
            return DialogOutcome::Refused(safe.message, box.name);

    // The whole trans block is copied so that a failed save can undo all eight writes at once.
    const TTransParam before = config.trans;
    for (const Box& box : kBoxes) config.trans.*box.key = fields.*box.field;
    try {
        SaveSysConfig(config);
    } catch (const Error& error) {
        config.trans = before;
        WriteLog(std::string("Exception:save connection settings ") + error.what());
        return DialogOutcome::Refused(std::string("连接设置保存失败：") + error.what());
    }
    return DialogOutcome::Done();
}

}  // namespace lingchuan
