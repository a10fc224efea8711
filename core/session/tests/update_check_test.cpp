// The desk's update check against a small HTTP server on 127.0.0.1: the
// answers "0", newer, not newer, empty and malformed, from the menu (every
// outcome reported, an answer that cannot be read as "检查软件更新失败！" with
// the reason in the log) and at start-up (silent unless newer), the question
// and the start of the updater with "4" "1".
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/files/file_io.h"
#include "core/files/version_query.h"
#include "core/ports/program_starter.h"
#include "core/session/update_check.h"
#include "core/testing/fake_desk_ports.h"
#include "core/testing/local_http_server.h"
#include "core/testing/scripted_prompter.h"
#include "core/testing/test_folders.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

using testing::FakePoster;
using testing::LocalHttpServer;
using testing::ReadLogLines;
using testing::ScopedTestFolders;
using testing::ScriptedPrompter;

// The desk reads the answer as the updater does: it offers exactly the
// updates that the updater takes.
TEST(ReadUpdateAnswerTest, TheAnswerIsReadAsTheUpdaterReadsIt) {
    // Each row pairs an answer and an installed build with the expected finding. For example, ",,,
    // 13 ,p" against build 0 expects kNewer: the first three fields may be empty and field 3 may
    // carry spaces.
    const struct {
        const char* answer;
        int installed;
        UpdateFinding finding;
    } cases[] = {
        {"", 12, UpdateFinding::kNoAnswer},
        {"0", 12, UpdateFinding::kUpToDate},
        {"0\r\n", 12, UpdateFinding::kUpToDate},  // written with `echo` or an editor
        {"1,x,2.1,12,pkg/new.zip", 12, UpdateFinding::kUpToDate},
        {"1,x,2.1,12", 12, UpdateFinding::kUpToDate},  // no newer build: no package path needed
        {"1,x,2.1,11,pkg/new.zip", 12, UpdateFinding::kUpToDate},
        {"1,x,2.1,13,pkg/new.zip", 12, UpdateFinding::kNewer},
        {"1,x,2.1,13,pkg/new.zip\n", 12, UpdateFinding::kNewer},
        {",,, 13 ,p", 0, UpdateFinding::kNewer},
    };
    // Streaming the answer names the failing row in the message.
    for (const auto& c : cases) EXPECT_EQ(ReadUpdateAnswer(c.answer, c.installed), c.finding) << c.answer;

    // Each of these is expected to throw Error: "1" and "00" hold one field, "a,b,c" three. "\n"
    // is not the empty answer, so it is parsed and fails.
    for (const char* fewFields : {"1", "\n", "a,b,c", "a,b,c,", "00"}) EXPECT_THROW(ReadUpdateAnswer(fewFields, 0), Error) << fewFields;
    // A newer build that the updater could not fetch is no update to offer.
    for (const char* unusable : {"1,x,2.1,13", "1,x,2.1,13,\n", "1,x,2.1\n[update],13,p", "1,x,2.1,13,p\nq"})
        EXPECT_THROW(ReadUpdateAnswer(unusable, 12), Error) << unusable;
    // Field 3 counts as no integer when it is a letter, empty, a decimal, or too large for int;
    // each case must raise ConversionError in particular.
    for (const char* noInteger : {"a,b,c,x", "a,b,c,,p", "a,b,c,1.5,p", "a,b,c,99999999999,p"})
        EXPECT_THROW(ReadUpdateAnswer(noInteger, 0), ConversionError) << noInteger;
}

// ScopedTestFolders supplies the program folder that InstalledBuild reads. A missing file or an
// empty buildVersion both give 0.
TEST(VersionQueryTest, TheInstalledBuildComesFromUpdateIni) {
    ScopedTestFolders folders;
    const std::filesystem::path ini = folders.programDir() / "update.ini";
    EXPECT_EQ(InstalledBuild(), 0);  // no file
    WriteTextFile(ini, "[update]\r\nversion=2.0\r\nbuildVersion=\r\n");
    EXPECT_EQ(InstalledBuild(), 0);
    WriteTextFile(ini, "[update]\r\nbuildVersion=12\r\n");
    EXPECT_EQ(InstalledBuild(), 12);
    WriteTextFile(ini, "[update]\r\nbuildVersion=twelve\r\n");
    EXPECT_THROW(InstalledBuild(), ConversionError);
    EXPECT_EQ(VersionQueryUrl("upd.example:81", "4", "1", 12),
              "http://upd.example:81/versionInfo.php?clientType=4&status=1&buildVersion=12");
}

// Records every Start and returns succeeds, so a test can act as if the updater were missing
// without starting a program.
class RecordingStarter final : public ProgramStarter {
public:
    struct Call {
        std::filesystem::path program;
        std::vector<std::string> arguments;
    };
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments) override {
        calls.push_back({program, arguments});
        return succeeds;
    }
    std::vector<Call> calls;
    bool succeeds = true;
};

class DeskUpdateCheckTest : public ::testing::Test {
protected:
    // The host is built from server.port() at each check, so every query goes to the local server.
    DeskUpdateCheckTest()
        : check(prompter, poster, starter, [this] { return "127.0.0.1:" + std::to_string(server.port()); }) {}

    void Installed(const std::string& build) {
        WriteTextFile(folders.programDir() / "update.ini", "[update]\r\nversion=2.0\r\nbuildVersion=" + build + "\r\n");
    }
    // The server answers the version query (its path; the query string is
    // checked in the requests).
    void Answer(const std::string& body, int status = 200) { server.Answer("/versionInfo.php", status, body); }
    std::string Query(const std::string& build = "12") const {
        return "/versionInfo.php?clientType=4&status=1&buildVersion=" + build;
    }
    // The worker's finding reaches the main thread.
    void Settle() {
        // Joining the worker guarantees its finding has been posted; RunAll then runs Answered on
        // this thread.
        check.WaitForQuery();
        poster.RunAll();
        EXPECT_FALSE(check.Busy());
    }

    // check is declared last, so it is destroyed first; its destructor joins the worker while
    // server and poster still exist.
    ScopedTestFolders folders;
    LocalHttpServer server;
    ScriptedPrompter prompter;
    FakePoster poster;
    RecordingStarter starter;
    DeskUpdateCheck check;
};

TEST_F(DeskUpdateCheckTest, TheMenuReportsEveryOutcomeAndTheStartUpOnlyANewerBuild) {
    // In rows without a logged reason, the failure (404 or an empty body) leaves no error text, so
    // nothing is checked in the log.
    const std::string failure = "检查软件更新失败！";
    const std::string latest = "软件已经是最新版本，不需要更新！";
    const struct {
        const char* what;
        std::optional<std::string> body;  // none: the server answers 404
        std::string installed;
        std::string menuMessage;           // "" for the question
        bool newer;
        std::string logged = {};           // why the answer could not be read
    } cases[] = {
        {"nothing new", "0", "12", latest, false},
        {"same build", "1,x,2.1,12,pkg/new.zip", "12", latest, false},
        {"older build on the server", "1,x,2.1,11,pkg/new.zip", "12", latest, false},
        {"newer build", "1,x,2.1,13,pkg/new.zip", "12", "", true},
        {"newer build written with echo", "1,x,2.1,13,pkg/new.zip\n", "12", "", true},
        {"nothing new written with echo", "0\n", "12", latest, false},
        {"newer build without a package", "1,x,2.1,13", "12", failure, false, "the version answer names no package"},
        {"server fails", std::nullopt, "12", failure, false},
        {"empty answer", "", "12", failure, false},
        {"too few fields", "1,x,2.1", "12", failure, false, "the version answer has fewer than four fields"},
        {"field 3 no integer", "1,x,2.1,abc,p", "12", failure, false, "“abc”不是有效的整数"},
        {"installed build no integer", "0", "x1", failure, false, "“x1”不是有效的整数"},
    };
    // Every row runs once from the menu and once at start-up against the same fixture.
    for (const bool fromMenu : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fromMenu ? " (menu)" : " (start-up)"));
            // The prompter and the starter are shared across rows, so each row starts from an
            // empty record.
            prompter.Clear();
            starter.calls.clear();
            Installed(c.installed);
            if (c.body)
                Answer(*c.body);
            else
                Answer("no", 404);
            if (fromMenu)
                check.CheckFromMenu();
            else
                check.StartAtStartUp();
            EXPECT_TRUE(check.Busy());
            // Findings are shown only through the poster, so nothing is shown before Settle.
            EXPECT_TRUE(prompter.entries().empty());  // nothing before the main thread has the finding
            Settle();
            if (c.newer) {
                ASSERT_EQ(prompter.entries().size(), 1u);
                EXPECT_TRUE(prompter.entries()[0].question);
                EXPECT_EQ(prompter.entries()[0].text, "软件有新的更新内容，是否立即更新?");
                EXPECT_EQ(prompter.entries()[0].caption, "更新提示");
                // The prompter confirms unless answers are queued, so the updater starts exactly
                // once.
                ASSERT_EQ(starter.calls.size(), 1u);  // the script answers OK
            } else if (fromMenu) {
                EXPECT_EQ(prompter.messages(), std::vector<std::string>{c.menuMessage});
                EXPECT_TRUE(starter.calls.empty());
            } else {
                EXPECT_TRUE(prompter.entries().empty());
                EXPECT_TRUE(starter.calls.empty());
            }
            if (!c.logged.empty()) {
                const auto log = ReadLogLines(folders.logFile());
                ASSERT_FALSE(log.empty());
                // The reason must be on the last log line, after the "checkUpdate: " prefix that
                // Answered writes.
                EXPECT_NE(log.back().find("checkUpdate: " + c.logged), std::string::npos) << log.back();
            }
        }
    }
}

TEST_F(DeskUpdateCheckTest, OkStartsTheUpdaterWithFourAndOneAndCancelStartsNothing) {
    Installed("12");
    Answer("1,x,2.1,13,pkg/new.zip");
    check.CheckFromMenu();
    Settle();
    ASSERT_EQ(starter.calls.size(), 1u);
    EXPECT_EQ(starter.calls[0].program, folders.programDir() / "update");
    EXPECT_EQ(starter.calls[0].arguments, (std::vector<std::string>{"4", "1"}));
    // The query carries client type 4, status 1 and build 12 from update.ini.
    EXPECT_EQ(server.requests(), std::vector<std::string>{Query()});

    // A queued false cancels the question, so the starter gets no second call.
    prompter.QueueAnswers({false});
    check.CheckFromMenu();
    Settle();
    EXPECT_EQ(starter.calls.size(), 1u);

    // The updater missing: nothing else happens.
    starter.succeeds = false;
    prompter.Clear();
    check.StartAtStartUp();
    Settle();
    // The failed start is still recorded as a call. The only trace it leaves is a log line; no
    // message is shown.
    EXPECT_EQ(starter.calls.size(), 2u);
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{});
}

TEST_F(DeskUpdateCheckTest, WithoutUpdateIniTheQueryCarriesBuildZero) {
    Answer("0");
    check.CheckFromMenu();
    Settle();
    // Without update.ini the installed build is 0, and the query carries that value.
    EXPECT_EQ(server.requests(), std::vector<std::string>{Query("0")});
    EXPECT_EQ(prompter.lastMessage(), "软件已经是最新版本，不需要更新！");
}

TEST_F(DeskUpdateCheckTest, TheMenuWhileTheStartUpQueryIsOutReportsThatQuerysFinding) {
    Installed("12");
    Answer("0");
    check.StartAtStartUp();
    // The menu call finds a query already out, so it only sets report_; the server sees one
    // request.
    check.CheckFromMenu();
    Settle();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"软件已经是最新版本，不需要更新！"});

    // The next start-up check is silent again.
    prompter.Clear();
    check.StartAtStartUp();
    Settle();
    EXPECT_TRUE(prompter.entries().empty());
}

TEST_F(DeskUpdateCheckTest, AFindingThatArrivesAfterTheCheckIsGoneIsDropped) {
    Installed("12");
    Answer("1,x,2.1,13,pkg/new.zip");
    {
        // Destroying the check joins its worker; the posted finding then runs against an expired
        // alive_.
        DeskUpdateCheck gone(prompter, poster, starter, [this] { return "127.0.0.1:" + std::to_string(server.port()); });
        gone.CheckFromMenu();
    }  // waits for its query
    // RunAll reports one task run, and that task does nothing.
    EXPECT_EQ(poster.RunAll(), 1);
    EXPECT_TRUE(prompter.entries().empty());
    EXPECT_TRUE(starter.calls.empty());
}

}  // namespace
}  // namespace lingchuan
