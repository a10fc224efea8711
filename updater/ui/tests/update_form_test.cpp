/*
 * Drives the update window end to end against an UpdateStage, which supplies a local server, a
 * program folder and a platform that records ended programs. Each test builds a TForm1 through
 * MakeForm and shows it. It then waits with QTest::qWaitFor on the progress bar, the reopen button
 * or the server's request count before checking the memo, the folder's files and update.ini.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <chrono>

#include "core/files/file_io.h"
#include "core/files/ini_file.h"
#include "updater/testing/update_fixture.h"
#include "updater/ui/update_form.h"

namespace lingchuan {
namespace {

namespace fs = std::filesystem;
using testing::BuildZip;
using testing::PackageIni;
using testing::UpdateStage;

class UpdateFormTest : public ::testing::Test {
protected:
    // Started programs are recorded instead of launched, and sleep returns at once so runs never
    // pause; queryTimeoutMs is raised only where a test must show that the close, not a time-out,
    // ended the query.
    std::unique_ptr<TForm1> MakeForm(std::vector<std::string> args, int queryTimeoutMs = kUpdaterHttpReadTimeoutMs) {
        UpdateEnvironment environment;
        environment.startProgram = [this](const fs::path& program) {
            started.push_back(program);
            return true;
        };
        environment.sleep = [](int) {};
        environment.queryTimeoutMs = queryTimeoutMs;
        return std::make_unique<TForm1>(ParseUpdateCommandLine(args), std::move(environment));
    }
    // Each AddLine appends one line, so splitting on newlines gives the lines in the order the
    // session added them.
    static QStringList MemoLines(const TForm1& form) {
        return form.memo_updatelist->toPlainText().split('\n');
    }

    UpdateStage stage;
    std::vector<fs::path> started;
};

TEST_F(UpdateFormTest, WindowShowsItsControlsAsTheTraderKnowsThem) {
    auto form = MakeForm({});
    EXPECT_EQ(form->objectName(), "TForm1");
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("自动更新"));
    EXPECT_EQ(form->size(), QSize(501, 366));
    EXPECT_EQ(form->Label1->text(), QString::fromUtf8("更新进度："));
    EXPECT_EQ(form->Label2->text(), QString::fromUtf8("更新文件："));
    EXPECT_EQ(form->btn_ok->text(), QString::fromUtf8("下载更新"));
    EXPECT_EQ(form->btn_reopen->text(), QString::fromUtf8("重新打开"));
    EXPECT_EQ(form->progrees_index->minimum(), 0);
    EXPECT_EQ(form->progrees_index->maximum(), 100);
    EXPECT_EQ(form->progrees_index->value(), 0);
    EXPECT_TRUE(form->btn_ok->isEnabled());
    EXPECT_FALSE(form->btn_reopen->isEnabled());
    EXPECT_TRUE(form->memo_updatelist->toPlainText().isEmpty());
    for (const char* name : {"Label1", "progrees_index", "Label2", "memo_updatelist", "btn_ok", "btn_reopen"})
        EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;

    form->show();
    QApplication::processEvents();
    // processEvents lets the queued FormShow run; with no arguments autoStart stays false, so the
    // server must have seen no request.
    EXPECT_TRUE(stage.server.requests().empty()) << "no argument 1: the run waits for the button";
}

TEST_F(UpdateFormTest, TheButtonRunsTheCheckAndNothingNewOffersNoReopen) {
    stage.ServeAnswer("0");
    auto form = MakeForm({});
    form->show();
    QTest::mouseClick(form->btn_ok, Qt::LeftButton);
    // The button is already disabled once the click is handled, before the run has finished.
    EXPECT_FALSE(form->btn_ok->isEnabled());
    // An answer of "0" means no newer build, yet the bar still reaches 100 and the memo gets only
    // the start and finish lines.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->progrees_index->value() == 100; }, 20000));
    EXPECT_EQ(MemoLines(*form), (QStringList{QString::fromUtf8("下载文件中..."), QString::fromUtf8("更新完成！")}));
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty()) << "nothing new: the desk runs on";
    EXPECT_FALSE(form->btn_reopen->isEnabled()) << "the desk was not ended: it still runs";
    EXPECT_TRUE(form->close());
}

TEST_F(UpdateFormTest, ArgumentOneStartsTheRunAndReopenStartsTheDeskItEnded) {
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    stage.ServePackage("pkg/new.zip", BuildZip({PackageIni(7, "2.1"),
                                                {"lingchuan", "new desk", 0100755},
                                                {"sub/a.dll", "x", 0100644}}));
    // With the kill reported as successful the run counts the desk as ended, and only then does
    // reopen become enabled.
    stage.platform.platform.SetKillResult(true);  // the desk of the folder runs
    auto form = MakeForm({"4", "1"});
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->btn_reopen->isEnabled(); }, 20000));
    EXPECT_FALSE(form->btn_ok->isEnabled());
    EXPECT_EQ(form->progrees_index->value(), 100);
    // An entry line is the file name, a TAB and its archive folder, so sub/a.dll becomes
    // "a.dll\tsub" and top-level entries end in a bare TAB.
    EXPECT_EQ(MemoLines(*form), (QStringList{QString::fromUtf8("下载文件中..."), "package.ini\t", "lingchuan\t",
                                             "a.dll\tsub", QString::fromUtf8("更新完成！")}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ReadFileToString(stage.programDir() / "lingchuan"), "new desk");
    EXPECT_EQ(ReadIniString(stage.programDir() / "update.ini", "update", "buildVersion"), "7");
    // The query carries both arguments as given, and buildVersion 0 for the fresh program folder.
    EXPECT_EQ(stage.server.requests().front(), "/versionInfo.php?clientType=4&status=1&buildVersion=0");
    EXPECT_EQ(stage.platform.platform.killedPrograms(), (std::vector<fs::path>{stage.programDir() / "lingchuan"}));

    QTest::mouseClick(form->btn_reopen, Qt::LeftButton);
    EXPECT_EQ(started, (std::vector<fs::path>{stage.programDir() / "lingchuan"}));
    // Reopen starts exactly the program that was ended and then closes the window.
    EXPECT_FALSE(form->isVisible());
}

// The window closes at any time: during a download the close is taken at
// once, the download stops and nothing is installed or ended.
TEST_F(UpdateFormTest, TheWindowClosesDuringTheDownloadAndChangesNothing) {
    WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    const std::string zip = BuildZip({PackageIni(7, "2.1"), {"lingchuan", "new desk", 0100755}});
    // Drip sends the package slowly, so the close below arrives mid-download; the signature is
    // served whole.
    stage.server.Drip("/pkg/new.zip", zip, std::chrono::milliseconds(50));  // about ten seconds
    stage.server.Answer("/pkg/new.zip.sig", 200, stage.signer.Sign(zip));
    stage.platform.platform.SetKillResult(true);
    auto form = MakeForm({"4", "1"});
    form->show();
    // Two requests mean the version query is done and the package download has begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stage.server.requests().size() >= 2; }, 20000));
    const auto closing = std::chrono::steady_clock::now();
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    form.reset();  // the program ends: the run stops
    // The five-second bound shows that destroying the form did not wait out the dripped download.
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(5));
    EXPECT_EQ(ReadFileToString(stage.programDir() / "lingchuan"), "old desk");
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
    EXPECT_FALSE(fs::exists(stage.programDir() / "update.ini"));
}

// The window answers a close at once also while the version query is out:
// the query runs beside it and the close ends it, and nothing is changed or
// ended. The query's time-out is set far above the waits here, so only the
// close can have ended it.
TEST_F(UpdateFormTest, TheWindowClosesDuringTheVersionQueryAndChangesNothing) {
    WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
    stage.server.Hang("/versionInfo.php");  // never answers
    stage.platform.platform.SetKillResult(true);
    auto form = MakeForm({"4", "1"}, 120 * 1000);
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stage.server.requests().size() == 1; }, 60000));
    EXPECT_EQ(MemoLines(*form), QStringList{QString::fromUtf8("下载文件中...")});
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    form.reset();  // the program ends: it waits for the query, which the close ended
    const std::string url = "http://" + stage.host() + "/versionInfo.php?clientType=4&status=1&buildVersion=0";
    // The cancelled query is logged as an exception line with the full query URL and ":
    // cancelled".
    EXPECT_EQ(stage.LogLineStartingWith("Exception:"), "Exception:" + url + ": cancelled");
    // A single request shows the close kept the run from going on to the package.
    EXPECT_EQ(stage.server.requests().size(), 1u);
    EXPECT_EQ(ReadFileToString(stage.programDir() / "lingchuan"), "old desk");
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
    EXPECT_FALSE(fs::exists(stage.programDir() / "update.ini"));
}

}  // namespace
}  // namespace lingchuan
