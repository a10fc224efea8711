#include <gtest/gtest.h>

#include "core/text/errors.h"
#include "updater/update_command_line.h"
#include "updater/version_answer.h"

namespace lingchuan {
namespace {

TEST(UpdateCommandLineTest, MissingOrEmptyArgumentsCountAsOneAndArgumentOneStartsTheRun) {
    const struct {
        std::vector<std::string> args;
        std::string clientType, status;
        bool autoStart;
    } cases[] = {
        {{}, "1", "1", false},
        {{"4"}, "4", "1", true},
        {{"4", "2"}, "4", "2", true},
        {{"", "3"}, "1", "3", false},
        {{"4", ""}, "4", "1", true},
    };
    for (const auto& c : cases) {
        const UpdateCommandLine line = ParseUpdateCommandLine(c.args);
        EXPECT_EQ(line.clientType, c.clientType);
        EXPECT_EQ(line.status, c.status);
        EXPECT_EQ(line.autoStart, c.autoStart);
    }
}

TEST(VersionAnswerTest, ReadsTheFieldsItNeeds) {
    const struct {
        std::string answer;
        int installed;
        bool newer;
        int build;
        std::string version, path;
    } cases[] = {
        {"0", 5, false, 0, "", ""},
        {"x,y,2.1,7,pkg/new.zip", 6, true, 7, "2.1", "pkg/new.zip"},
        {"x,y,2.1,7,pkg/new.zip,more", 6, true, 7, "2.1", "pkg/new.zip"},
        {"x,y,2.1,7", 7, false, 7, "", ""},        // equal: four fields suffice
        {"x,y,2.1,7", 9, false, 7, "", ""},        // older on the server
        {",,,12,", 12, false, 12, "", ""},         // empty fields are kept, the empty last one dropped
        {"x,y,版本二,8,p.zip", 0, true, 8, "版本二", "p.zip"},
    };
    for (const auto& c : cases) {
        const VersionAnswer answer = ParseVersionAnswer(c.answer, c.installed);
        EXPECT_EQ(answer.newer, c.newer) << c.answer;
        EXPECT_EQ(answer.build, c.build) << c.answer;
        EXPECT_EQ(answer.versionText, c.version) << c.answer;
        EXPECT_EQ(answer.packagePath, c.path) << c.answer;
    }
}

TEST(VersionAnswerTest, MalformedAnswersRaise) {
    const struct {
        std::string answer;
        int installed;
    } cases[] = {
        {"", 0},                        // what a failed query gives
        {"0\r\n", 0},                   // not exactly "0"
        {"x,y,2.1", 0},                 // too few fields
        {"x,y,2.1,7", 6},               // newer, but no package path
        {"x,y,2.1,7,", 6},              // the empty last field is dropped
        {"x,y,2.1,seven,p.zip", 0},     // field 3 no integer
        {"x,y,2.1,,p.zip", 0},          // field 3 empty
        {"x,y,2.1,99999999999,p.zip", 0},  // beyond 32 bits
        {"x,y,2.1\r\n[update],7,p.zip", 0},  // a line break would forge "update.ini" keys
    };
    for (const auto& c : cases) EXPECT_THROW(ParseVersionAnswer(c.answer, c.installed), Error) << c.answer;
}

TEST(VersionAnswerTest, QueryAndPackageUrlsInsertTheValuesAsTheyAre) {
    EXPECT_EQ(VersionQueryUrl("upd.example:81", "4", "1", 0),
              "http://upd.example:81/versionInfo.php?clientType=4&status=1&buildVersion=0");
    EXPECT_EQ(PackageUrl("upd.example", "pkg/new.zip"), "http://upd.example/pkg/new.zip");
}

}  // namespace
}  // namespace lingchuan
