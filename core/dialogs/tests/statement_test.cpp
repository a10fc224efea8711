/*
 * Tests the disclaimer statement. ReadStatementText reads 免责声明.txt from beside the program as GBK
 * and returns it as UTF-8 text, or returns an error with empty text. StatementAgreed and
 * RecordStatementAgreed keep the agreement in the TSysConfig settings, which LoadSysConfig and
 * SaveSysConfig read and write. Each test runs in throwaway folders, and the destructor clears any
 * injected write fault.
 */
#include <gtest/gtest.h>

#include "core/dialogs/statement.h"
#include "core/files/file_io.h"
#include "core/testing/test_folders.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

using testing::ScopedTestFolders;

class StatementTest : public ::testing::Test {
protected:
    ~StatementTest() override { SetWriteFaultForTesting({}); }
    ScopedTestFolders folders;
};

TEST_F(StatementTest, TextIsReadFromTheGbkFileBesideTheProgram) {
    // The file is written as GBK bytes; the expected text is the UTF-8 of the same characters.
    WriteTextFile(folders.programDir() / "免责声明.txt", ToGbk("免责声明\r\n投资有风险。\r\n"));
    const StatementText statement = ReadStatementText();
    EXPECT_EQ(statement.text, "免责声明\r\n投资有风险。\r\n");
    EXPECT_EQ(statement.error, "");

    // A trailing byte that does not complete a GBK character does not fail the read. It comes back
    // as the replacement sequence, and the text before it is kept.
    WriteTextFile(folders.programDir() / "免责声明.txt", "ok \x81");  // a broken last character
    EXPECT_EQ(ReadStatementText().text, "ok \xEF\xBF\xBD");
}

TEST_F(StatementTest, AMissingFileGivesAnErrorAndNoText) {
    const StatementText statement = ReadStatementText();
    EXPECT_EQ(statement.text, "");
    // Only the prefix of the error is fixed; the rest of the message is not checked.
    EXPECT_EQ(statement.error.rfind("免责声明读取失败：", 0), 0u) << statement.error;
}

TEST_F(StatementTest, AgreementIsKeptInTheSettingsAcrossARestart) {
    TSysConfig config;
    // Settings loaded in a fresh folder start without the agreement.
    LoadSysConfig(config);
    EXPECT_FALSE(StatementAgreed(config));
    EXPECT_TRUE(RecordStatementAgreed(config).message.empty());
    EXPECT_TRUE(StatementAgreed(config));

    // Loading into a new TSysConfig shows that the agreement was written to the settings, not only
    // set on the object.
    TSysConfig again;
    LoadSysConfig(again);
    EXPECT_TRUE(StatementAgreed(again));
    // Saving the other settings keeps it.
    again.trans.exitPolicy = "2";
    SaveSysConfig(again);
    TSysConfig third;
    LoadSysConfig(third);
    EXPECT_TRUE(StatementAgreed(third));
}

TEST_F(StatementTest, AnAgreementThatCannotBeSavedCountsForTheRun) {
    TSysConfig config;
    LoadSysConfig(config);
    SetWriteFaultForTesting([](const std::filesystem::path&) { throw FileError("disk full"); });
    // With every write failing, the call still reports done and gives the settings-save error. The
    // flag stays set in memory, so the agreement holds for this run.
    const DialogOutcome outcome = RecordStatementAgreed(config);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.message.rfind("系统设置保存失败：", 0), 0u);
    EXPECT_TRUE(StatementAgreed(config));
}

}  // namespace
}  // namespace lingchuan
