/*
 * Tests how the connection form's eight text fields are confirmed into system.ini and read back
 * with LoadSysConfig and LoadConnectFormFields. Each test runs in scratch folders and loads the
 * config in SetUp before changing it. The tests cover a round trip that leaves other keys alone,
 * saving empty fields, and refusing text containing ";" or characters the file cannot save. A
 * refusal gives a per-tab message and a focus box and writes nothing. A write failure leaves the
 * settings in memory unchanged.
 */
#include <gtest/gtest.h>

#include "core/dialogs/connect_form_fields.h"
#include "core/files/file_io.h"
#include "core/testing/test_folders.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

using testing::ReadLogLines;
using testing::ScopedTestFolders;

// Secrets never go into a failure message: passwords compare with EXPECT_TRUE.
ConnectFormFields Filled() {
    // Aggregate order is the market-data fields then the trading fields; the trading front address
    // holds two CRLF-separated lines to check that multi-line text survives.
    return {"9999", "000123", "md-secret-1", "tcp://127.0.0.1:41213",
            "8888", "000456", "trade-secret-2", "tcp://127.0.0.1:41205\r\ntcp://127.0.0.1:41206"};
}

class ConnectFormTest : public ::testing::Test {
protected:
    void SetUp() override { LoadSysConfig(config); }
    std::string FileBytes() { return ReadFileToString(folders.programDir() / "system.ini"); }

    ScopedTestFolders folders;
    TSysConfig config;
};

TEST_F(ConnectFormTest, EightBoxesRoundTripAsTypedAndOtherKeysStay) {
    // Other keys are saved first, to prove that confirming the form rewrites only its own keys.
    config.trans.defaultFloatPrice = "3";
    config.trans.exitPolicy = "2";
    SaveSysConfig(config);

    const ConnectFormFields fields = Filled();
    EXPECT_TRUE(ConfirmConnectForm(config, fields).done);

    TSysConfig again;
    LoadSysConfig(again);
    // Compares whole structs with == so that password values never appear in the failure output.
    EXPECT_TRUE(LoadConnectFormFields(again.trans) == fields);
    EXPECT_EQ(again.trans.mdBroker, "9999");
    EXPECT_EQ(again.trans.tradeInvestor, "000456");
    EXPECT_TRUE(again.trans.mdPassword == "md-secret-1");
    EXPECT_TRUE(again.trans.tradePassword == "trade-secret-2");
    EXPECT_EQ(again.trans.tradeFrontAddress, "tcp://127.0.0.1:41205\r\ntcp://127.0.0.1:41206");
    EXPECT_EQ(again.trans.defaultFloatPrice, "3");
    EXPECT_EQ(again.trans.exitPolicy, "2");

    // Scans the log for the substring both test passwords share.
    for (const std::string& line : ReadLogLines(folders.logFile())) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << "a password reached the log";
    }
}

TEST_F(ConnectFormTest, EmptyBoxesAreSavedEmpty) {
    // Fills the form first so that saving empty fields is a real change.
    ConfirmConnectForm(config, Filled());
    EXPECT_TRUE(ConfirmConnectForm(config, ConnectFormFields{}).done);
    TSysConfig again;
    LoadSysConfig(again);
    EXPECT_TRUE(LoadConnectFormFields(again.trans) == ConnectFormFields{});
}

TEST_F(ConnectFormTest, ATextTheFileCannotHoldIsRefusedByTabAndLabelWithoutItsValue) {
    struct Case {
        // A pointer to member lets each case overwrite one field of an otherwise valid Filled().
        std::string ConnectFormFields::*field;
        const char* text;
        const char* message;
        const char* box;
    };
    const Case cases[] = {
        {&ConnectFormFields::mdBroker, "99;99", "行情设置：经纪公司代码不能包含“;”！", "edit_broker"},
        {&ConnectFormFields::mdPassword, "pw;md_broker=1", "行情设置：用户密码不能包含“;”！", "edit_password"},
        {&ConnectFormFields::mdFrontAddress, "tcp://\xF0\x9F\x98\x80", "行情设置：前置地址含有无法保存的字符！",
         "memo_frontaddress"},
        {&ConnectFormFields::tradeInvestor, "1;2", "交易设置：投资者代码不能包含“;”！", "edit_investor1"},
        {&ConnectFormFields::tradePassword, "x;y", "交易设置：用户密码不能包含“;”！", "edit_password1"},
        {&ConnectFormFields::tradeFrontAddress, ";", "交易设置：前置地址不能包含“;”！", "memo_frontaddress1"},
    };
    // Saves and snapshots the file so the last check proves that no refused case wrote to it.
    SaveSysConfig(config);
    const std::string bytes = FileBytes();
    for (const Case& c : cases) {
        ConnectFormFields fields = Filled();
        fields.*c.field = c.text;
        const DialogOutcome outcome = ConfirmConnectForm(config, fields);
        EXPECT_FALSE(outcome.done) << c.box;
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.focus, c.box);
        // The config came from fresh folders, so an empty mdBroker shows that a refusal copied
        // nothing into memory.
        EXPECT_EQ(config.trans.mdBroker, "") << c.box;
    }
    EXPECT_EQ(FileBytes(), bytes);
}

TEST_F(ConnectFormTest, AFailedWriteLeavesTheSettingsInMemoryAsTheyWere) {
    // Every write throws FileError; the hook is cleared right after the call, before any assertion
    // can stop the test.
    SetWriteFaultForTesting([](const std::filesystem::path&) { throw FileError("disk full"); });
    const DialogOutcome outcome = ConfirmConnectForm(config, Filled());
    SetWriteFaultForTesting({});
    EXPECT_FALSE(outcome.done);
    // rfind with position 0 is a prefix test: the message must start with the save-failure text.
    EXPECT_EQ(outcome.message.rfind("连接设置保存失败：", 0), 0u) << outcome.message;
    EXPECT_EQ(outcome.message.find("secret"), std::string::npos);
    EXPECT_EQ(config.trans.mdBroker, "");
    EXPECT_TRUE(config.trans.tradePassword.empty());
}

}  // namespace
}  // namespace lingchuan
