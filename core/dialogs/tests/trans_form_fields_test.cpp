/*
 * Tests the transaction settings form. LoadTransFormFields turns the stored TTransParam strings
 * into the dialog's fields, and ConfirmTransForm checks those fields in dialog order, writes them
 * into the config and system.ini, and makes a desktop shortcut when asked. Each test runs inside
 * scoped test folders and a fake platform whose recorded shortcuts the tests inspect. A refused
 * check or a failed write must leave both the in-memory config and the file's bytes as they were.
 */
#include <gtest/gtest.h>

#include "core/dialogs/trans_form_fields.h"
#include "core/files/file_io.h"
#include "core/testing/fake_platform.h"
#include "core/testing/test_folders.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

using testing::ScopedFakePlatform;
using testing::ScopedTestFolders;

// Fields that pass every check.
TransFormFields ValidFields() {
    // Baseline that passes every check, which each test then changes one field at a time. It uses
    // whole numbers for floatPrice and crossTime because "1.5" and "2.5" are refused there, and it
    // leaves crossTime1 empty because that is accepted.
    TransFormFields fields;
    fields.floatPrice = "2";
    fields.trackPrice0 = "0.5";
    fields.popback = "1";
    fields.trackPrice = "0.25";
    fields.fallback = "2";
    fields.crossTime = "15";
    fields.crossTime1 = "";
    fields.popback1 = "3";
    fields.fallback1 = "4";
    return fields;
}

class TransFormTest : public ::testing::Test {
protected:
    // Each test starts from whatever LoadSysConfig reads in the fresh test folders.
    void SetUp() override { LoadSysConfig(config); }

    // Reads a second config from disk, so assertions see what was actually written rather than the
    // copy that ConfirmTransForm updated in memory.
    TSysConfig Reloaded() {
        TSysConfig again;
        LoadSysConfig(again);
        return again;
    }
    // Raw bytes of the settings file, used to prove that a refused or failed confirm wrote nothing
    // at all.
    std::string FileBytes() { return ReadFileToString(folders.programDir() / "system.ini"); }

    ScopedTestFolders folders;
    ScopedFakePlatform platform;
    TSysConfig config;
};

// The unrelated keys are saved first, so the confirm must carry them through. The only change
// allowed among them is that fetionUse "yes" comes back as "0".
TEST_F(TransFormTest, EveryControlRoundTripsAndNoOtherKeyChanges) {
    config.trans.autoStart = "1";
    config.trans.colorPolicy = "1";
    config.trans.fetionUse = "yes";
    config.trans.fetionMobile = "13800000000";
    config.trans.fetionPassword = "fp";
    config.trans.useEmail = "1";
    config.trans.emailAddress = "a@example.com";
    config.trans.emailPassword = "ep";
    config.trans.emailSmtp = "smtp.example.com";
    config.trans.mdBroker = "9999";
    config.trans.tradeFrontAddress = "tcp://127.0.0.1:41205";
    config.connect.autoClientTitle = "金仕达";
    ASSERT_TRUE(SaveSysConfig(config));

    TransFormFields fields = ValidFields();
    fields.exitPolicy = "3";
    fields.audio = true;
    fields.optimize = true;
    fields.minToTray = false;
    fields.quickAccess = false;
    fields.submitPrompt = true;
    fields.checkPrice = false;
    fields.checkTime = true;
    fields.crossTime1 = "7";
    // Leading space passes validation and is stored verbatim.
    fields.popback1 = " 1.5";  // written back as typed
    const DialogOutcome outcome = ConfirmTransForm(config, fields);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.message, "");

    const TSysConfig again = Reloaded();
    // A full round trip: loading the reloaded values gives back exactly the fields that were
    // confirmed.
    EXPECT_EQ(LoadTransFormFields(again.trans), fields);
    const TTransParam& t = again.trans;
    EXPECT_EQ(t.exitPolicy, "3");
    EXPECT_EQ(t.audioPrompt, "1");
    EXPECT_EQ(t.minToTray, "0");
    EXPECT_EQ(t.quickAccess, "0");
    EXPECT_EQ(t.submitPrompt, "1");
    EXPECT_EQ(t.checkPrice, "0");
    EXPECT_EQ(t.defaultPopback1, " 1.5");
    // Untouched, except that the notification flags are made "0" or "1".
    EXPECT_EQ(t.autoStart, "1");
    EXPECT_EQ(t.colorPolicy, "1");
    EXPECT_EQ(t.fetionUse, "0");
    EXPECT_EQ(t.fetionMobile, "13800000000");
    EXPECT_TRUE(t.fetionPassword == "fp");
    EXPECT_EQ(t.useEmail, "1");
    EXPECT_EQ(t.emailAddress, "a@example.com");
    EXPECT_TRUE(t.emailPassword == "ep");
    EXPECT_EQ(t.emailSmtp, "smtp.example.com");
    EXPECT_EQ(t.mdBroker, "9999");
    EXPECT_EQ(t.tradeFrontAddress, "tcp://127.0.0.1:41205");
    EXPECT_EQ(again.connect.autoClientTitle, "金仕达");
    // quickAccess is false here, so no shortcut may be made.
    EXPECT_TRUE(platform.platform.shortcuts().empty());
}

TEST_F(TransFormTest, ExitButtonsFollowOnlyTheThreeChoicesAndNoChoiceKeepsTheStoredValue) {
    // Pairs of stored value and the button the form shows. Only "2", "3" and "4" select a button;
    // empty, "1" and "5" show none.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"1", ""}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", ""}};
    for (const auto& [stored, shown] : cases) {
        config.trans.exitPolicy = stored;
        EXPECT_EQ(LoadTransFormFields(config.trans).exitPolicy, shown) << stored;
    }

    // A stored "1" has no button, so confirming with no choice must keep it rather than clear it.
    config.trans.exitPolicy = "1";
    SaveSysConfig(config);
    TransFormFields fields = ValidFields();
    fields.exitPolicy = "";
    ASSERT_TRUE(ConfirmTransForm(config, fields).done);
    EXPECT_EQ(Reloaded().trans.exitPolicy, "1");

    fields.exitPolicy = "4";
    ASSERT_TRUE(ConfirmTransForm(config, fields).done);
    EXPECT_EQ(Reloaded().trans.exitPolicy, "4");
}

TEST_F(TransFormTest, FlagsShowCheckedOnlyForOne) {
    // Only "1" counts as ticked; "yes", "2" and "0" all load as unticked.
    config.trans.audioPrompt = "yes";
    config.trans.optimize = "1";
    config.trans.submitPrompt = "2";
    config.trans.checkPrice = "1";
    config.trans.checkTime = "0";
    const TransFormFields fields = LoadTransFormFields(config.trans);
    EXPECT_FALSE(fields.audio);
    EXPECT_TRUE(fields.optimize);
    EXPECT_FALSE(fields.submitPrompt);
    EXPECT_TRUE(fields.checkPrice);
    EXPECT_FALSE(fields.checkTime);
}

TEST_F(TransFormTest, EachCheckRefusesWithItsMessageAndBoxAndChangesNothing) {
    struct Case {
        std::string TransFormFields::*field;
        const char* text;
        const char* message;
        const char* box;
    };
    const Case cases[] = {
        {&TransFormFields::floatPrice, "", "默认浮动价差填写错误！", "edit_floatPrice"},
        {&TransFormFields::floatPrice, "1.5", "默认浮动价差填写错误！", "edit_floatPrice"},
        {&TransFormFields::trackPrice0, "x", "默认买入跟踪差价填写错误！", "edit_trackPrice0"},
        {&TransFormFields::popback, "", "默认反弹幅度填写错误！", "edit_popback"},
        {&TransFormFields::trackPrice, "1..2", "默认卖出跟踪差价填写错误！", "edit_trackPrice"},
        {&TransFormFields::fallback, " ", "默认回跌幅度填写错误！", "edit_fallback"},
        {&TransFormFields::crossTime, "", "默认有效穿越时间填写错误！", "edit_crossTime"},
        {&TransFormFields::crossTime, "2.5", "默认有效穿越时间填写错误！", "edit_crossTime"},
        {&TransFormFields::popback1, "a", "默认反弹幅度填写错误！", "edit_popback1"},
        {&TransFormFields::fallback1, "-", "默认回跌幅度填写错误！", "edit_fallback1"},
        {&TransFormFields::crossTime1, "5;x=1", "默认击穿时间不能包含“;”！", "edit_crossTime1"},
    };
    // Saves first, so the final byte comparison has a real file to compare.
    SaveSysConfig(config);
    const std::string bytes = FileBytes();
    const std::string floatPriceBefore = config.trans.defaultFloatPrice;
    for (const Case& c : cases) {
        TransFormFields fields = ValidFields();
        // audio is ticked, so any partial apply would turn audioPrompt into "1"; the check inside
        // the loop expects it to stay "".
        fields.audio = true;
        // Puts the bad text into the one field under test through the member pointer, leaving
        // every other field valid.
        fields.*c.field = c.text;
        const DialogOutcome outcome = ConfirmTransForm(config, fields);
        EXPECT_FALSE(outcome.done) << c.box;
        EXPECT_EQ(outcome.message, c.message) << c.box;
        EXPECT_EQ(outcome.focus, c.box);
        EXPECT_EQ(config.trans.audioPrompt, "") << c.box;
        EXPECT_EQ(config.trans.defaultFloatPrice, floatPriceBefore) << c.box;
    }
    EXPECT_EQ(FileBytes(), bytes);
}

TEST_F(TransFormTest, TheFirstFailingBoxInDialogOrderIsReported) {
    TransFormFields fields = ValidFields();
    fields.fallback1 = "";
    fields.crossTime = "";
    fields.popback = "";
    // popback, crossTime and fallback1 all fail at once. The focus goes to popback, then to
    // crossTime once popback is fixed, so checks run in that order.
    EXPECT_EQ(ConfirmTransForm(config, fields).focus, "edit_popback");
    fields.popback = "1";
    EXPECT_EQ(ConfirmTransForm(config, fields).focus, "edit_crossTime");
}

// The first confirm leaves quickAccess false and must make nothing. Ticking it makes exactly one
// shortcut and stores "1".
TEST_F(TransFormTest, DesktopShortcutIsMadeOnlyWhenTicked) {
    TransFormFields fields = ValidFields();
    ASSERT_TRUE(ConfirmTransForm(config, fields).done);
    EXPECT_TRUE(platform.platform.shortcuts().empty());

    fields.quickAccess = true;
    ASSERT_TRUE(ConfirmTransForm(config, fields).done);
    EXPECT_EQ(platform.platform.shortcuts(), std::vector<std::string>{"翎川期货自动交易软件"});
    EXPECT_EQ(Reloaded().trans.quickAccess, "1");
}

TEST_F(TransFormTest, AFailedWriteReportsAndLeavesTheSettingsAsTheyWere) {
    config.trans.defaultFloatPrice = "1";
    SaveSysConfig(config);
    const std::string bytes = FileBytes();
    // Every file write now throws FileError, so the save inside ConfirmTransForm fails.
    SetWriteFaultForTesting([](const std::filesystem::path&) { throw FileError("disk full"); });
    TransFormFields fields = ValidFields();
    fields.floatPrice = "9";
    fields.quickAccess = true;
    const DialogOutcome outcome = ConfirmTransForm(config, fields);
    // Cleared straight after the call, so the later FileBytes read and any following tests use
    // normal writes.
    SetWriteFaultForTesting({});

    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message.rfind("系统设置保存失败：", 0), 0u) << outcome.message;
    EXPECT_EQ(config.trans.defaultFloatPrice, "1");
    EXPECT_EQ(FileBytes(), bytes);
    // quickAccess was ticked, yet no shortcut exists, so the shortcut is made only after a
    // successful save.
    EXPECT_TRUE(platform.platform.shortcuts().empty());
}

}  // namespace
}  // namespace lingchuan
