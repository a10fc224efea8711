/*
 * Tests loading and saving TSysConfig through "system.ini" in a fresh program folder per test. The
 * helpers read and write that file the way the settings code stores it: GBK text, encrypted with a
 * fixed key, entries separated by ";". The tests cover several behaviours. A first load creates
 * the file with owner-only rights and defaults. A first save writes every key in a fixed order,
 * and later saves drop empty values. Text, passwords and screen points round-trip, while passwords
 * stay out of the log. A save that is refused or fails leaves the old file as it was.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/files/file_io.h"
#include "core/files/sys_config.h"
#include "core/testing/test_folders.h"
#include "core/text/cipher_text.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"
#include "core/text/text_util.h"

namespace lingchuan {
namespace {

using testing::ReadLogLines;
using testing::ScopedTestFolders;

// The exact key order of a first save; the first test expects each as "key=value", with only
// "check-price" and "check-time" holding "1".
const char* const kSaveOrder[] = {
    "connection-ConnectionType", "default-ClientType", "default-ClientTitle", "default-Path",
    "default-Version", "default-Company", "auto-ClientType", "auto-ClientTitle", "auto-Path", "auto-Version",
    "auto-Company", "define-ClientType", "define-ClientTitle", "define-Path", "define-Version", "define-Company",
    "basic-exitPolicy", "basic-audioPrompt", "basic-quickAccess", "basic-autoStart", "basic-minToTray",
    "basic-submitPrompt", "basic-optimize", "transaction-defaultFloatPrice", "transaction-defaultPopback",
    "transaction-defaultTrackPrice0", "transaction-defaultTrackPrice", "transaction-defaultFallback",
    "transaction-defaultCrossTime", "transaction-defaultCrossTime1", "transaction-defaultPopback1",
    "transaction-defaultFallback1", "fetion-use", "fetion-mobile", "fetion-password", "color-policy",
    "check-price", "check-time", "use_email", "email_address", "email_password", "email_smtp", "md_broker",
    "md_investor", "md_password", "md_frontAddress", "trade_broker", "trade_investor", "trade_password",
    "trade_frontAddress"};

// Each test gets its own folders, so no test sees another's "system.ini" or log.
class SysConfigTest : public ::testing::Test {
protected:
    ScopedTestFolders folders;
    // The settings file the code under test reads and writes in the program folder.
    std::filesystem::path file() const { return folders.programDir() / "system.ini"; }
    std::vector<std::string> Entries() const {
        // Undoes the stored form step by step: decrypt, decode GBK to UTF-8, split at ";". Each
        // element is then one "key=value" entry.
        return SplitString(FromGbk(DecryptStr(ReadFileToString(file()), "DUN Orchidwell")), ';');
    }
    // The inverse of Entries, so a test can plant a settings file before LoadSysConfig reads it.
    void WriteSettings(const std::string& text) { WriteTextFile(file(), EncryptStr(ToGbk(text), "DUN Orchidwell")); }
};

TEST_F(SysConfigTest, FirstSaveWritesEveryKeyInOrderAndTheNextDropsTheEmptyOnes) {
    TSysConfig config;
    // Loading with no file yet gives the defaults checked below and creates the file.
    LoadSysConfig(config);
    EXPECT_EQ(config.trans.checkPrice, "1");
    EXPECT_EQ(config.trans.checkTime, "1");
    EXPECT_EQ(config.serverHost, "127.0.0.1:8080");
    struct stat info {};
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    // The file must exist right after the load; its permission bits must be exactly 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // it will hold the broker passwords

    // A first save writes every key of kSaveOrder, empty values included.
    EXPECT_TRUE(SaveSysConfig(config));
    std::vector<std::string> expected;
    for (const char* key : kSaveOrder)
        expected.push_back(std::string(key) + "=" +
                           (std::string(key) == "check-price" || std::string(key) == "check-time" ? "1" : ""));
    EXPECT_EQ(Entries(), expected);

    // A second save keeps only entries with a value, so just the two check keys remain.
    SaveSysConfig(config);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"check-price=1", "check-time=1"}));
    TSysConfig again;
    LoadSysConfig(again);
    // A key missing from the file reads back as "".
    EXPECT_EQ(again.trans.exitPolicy, "");
}

// Checks that values survive a save and load unchanged, including "=", CR LF and Chinese text
// through GBK.
TEST_F(SysConfigTest, ValuesRoundTripWithChineseAndSecretsStayOutOfTheLog) {
    TSysConfig config;
    LoadSysConfig(config);
    config.trans.exitPolicy = "3";
    config.trans.mdBroker = "9999";
    config.trans.mdPassword = "pa=ss";
    config.trans.tradeFrontAddress = "tcp://127.0.0.1:41205\r\n";
    config.connect.autoClientTitle = "金仕达";
    SaveSysConfig(config);

    TSysConfig again;
    LoadSysConfig(again);
    EXPECT_EQ(again.trans.exitPolicy, "3");
    EXPECT_EQ(again.trans.mdBroker, "9999");
    EXPECT_EQ(again.trans.mdPassword, "pa=ss");
    EXPECT_EQ(again.trans.tradeFrontAddress, "tcp://127.0.0.1:41205\r\n");
    EXPECT_EQ(again.connect.autoClientTitle, "金仕达");
    // No log line may contain the password text.
    for (const std::string& line : ReadLogLines(folders.logFile())) EXPECT_EQ(line.find("pa=ss"), std::string::npos);
}

// Screen points round-trip with name and signed coordinates. A point at 0,0 reads back as no
// point, and so does one never set.
TEST_F(SysConfigTest, PointsRoundTripAndTheOriginMeansNone) {
    TSysConfig config;
    LoadSysConfig(config);
    config.connect.buyCode = TQelLocation{"BuyCode", 15, -20};
    config.connect.saleButton = TQelLocation{"SaleButton", 0, 0};
    SaveSysConfig(config);

    TSysConfig again;
    LoadSysConfig(again);
    ASSERT_TRUE(again.connect.buyCode.has_value());
    EXPECT_EQ(again.connect.buyCode->x, 15);
    EXPECT_EQ(again.connect.buyCode->y, -20);
    EXPECT_EQ(again.connect.buyCode->name, "BuyCode");
    EXPECT_FALSE(again.connect.saleButton.has_value());
    EXPECT_FALSE(again.connect.buyMenu.has_value());
}

TEST_F(SysConfigTest, DefaultKeysAreSavedEmptyWhateverTheFileHeld) {
    // Planted default-* keys are ignored on load and not written again; an auto-* key passes
    // through.
    WriteSettings("default-ClientType=x;default-Path=c:\\client;auto-Path=d:\\auto");
    TSysConfig config;
    LoadSysConfig(config);
    EXPECT_EQ(config.connect.defaultClientType, "");
    EXPECT_EQ(config.connect.autoPath, "d:\\auto");
    SaveSysConfig(config);
    // Reads the file itself rather than the struct, to see which names the save wrote.
    TQelProperties props(file());
    EXPECT_FALSE(props.HasName("default-ClientType"));
    EXPECT_FALSE(props.HasName("default-Path"));
    EXPECT_EQ(props.GetValue("auto-Path"), "d:\\auto");
}

TEST_F(SysConfigTest, MalformedPointCountsAsNoneAndIsLogged) {
    // The input holds one point with a single number, one with letters and one valid point. A key
    // after them must still be read.
    WriteSettings("define-BuyCode=12;define-BuyPrice=a,b;define-SaleCode=7,8;basic-optimize=1");
    TSysConfig config;
    LoadSysConfig(config);
    EXPECT_FALSE(config.connect.buyCode.has_value());
    EXPECT_FALSE(config.connect.buyPrice.has_value());
    ASSERT_TRUE(config.connect.saleCode.has_value());
    EXPECT_EQ(config.trans.optimize, "1");
    int logged = 0;
    for (const std::string& line : ReadLogLines(folders.logFile()))
        if (line.find(":Bad location:define-Buy") != std::string::npos) ++logged;
    EXPECT_EQ(logged, 2);
}

// A ";" inside a value cannot be stored, since ";" separates entries, so the save throws
// SettingsError. Neither the file bytes nor the loaded properties may change, not even the valid
// md_broker change made before.
TEST_F(SysConfigTest, RefusedValueLeavesTheSettingsUntouched) {
    TSysConfig config;
    LoadSysConfig(config);
    config.trans.mdBroker = "1";
    SaveSysConfig(config);
    const std::string before = ReadFileToString(file());
    config.trans.mdBroker = "2";
    config.trans.tradePassword = "a;b";
    EXPECT_THROW(SaveSysConfig(config), SettingsError);
    EXPECT_EQ(ReadFileToString(file()), before);
    EXPECT_EQ(config.props->GetValue("md_broker"), "1");
}

// The write hook throws during the save. The previous file must survive and still give the old
// broker on reload.
TEST_F(SysConfigTest, CrashWhileSavingKeepsTheOldFile) {
    TSysConfig config;
    LoadSysConfig(config);
    config.trans.tradeBroker = "4040";
    SaveSysConfig(config);
    config.trans.tradeBroker = "5050";
    SetWriteFaultForTesting([](const std::filesystem::path&) { throw FileError("power lost"); });
    EXPECT_THROW(SaveSysConfig(config), FileError);
    // Clears the hook before reloading, so the load and later tests write normally.
    SetWriteFaultForTesting({});
    TSysConfig again;
    LoadSysConfig(again);
    EXPECT_EQ(again.trans.tradeBroker, "4040");
}

}  // namespace
}  // namespace lingchuan
