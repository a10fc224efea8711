#include <gtest/gtest.h>

#include "core/files/version_answer.h"
#include "core/files/version_query.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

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
        // Line breaks and blanks at the end are no part of the answer: what
        // `echo`, an editor or a Windows server adds.
        {"0\n", 0, false, 0, "", ""},
        {"0\r\n", 0, false, 0, "", ""},
        {"0 \t\r\n\r\n", 0, false, 0, "", ""},
        {"1,lingchuan,2.1,7,pkg/new.zip\n", 6, true, 7, "2.1", "pkg/new.zip"},
        {"1,lingchuan,2.1,7,pkg/new.zip\r\n", 6, true, 7, "2.1", "pkg/new.zip"},
        {"1,lingchuan,2.1,7,pkg/new.zip \t\n", 6, true, 7, "2.1", "pkg/new.zip"},
        {"1,lingchuan,2.1,7\n", 7, false, 7, "", ""},
        {" x,y, 2.1 ,7,pkg/new.zip", 6, true, 7, " 2.1 ", "pkg/new.zip"},  // inside, blanks are kept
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
        {"", 0},                           // what a failed query gives
        {"\r\n", 0},                       // nothing but a line break
        {"0,", 0},                         // not "0", and too few fields
        {"x,y,2.1", 0},                    // too few fields
        {"x,y,2.1,7", 6},                  // newer, but no package path
        {"x,y,2.1,7,", 6},                 // the empty last field is dropped
        {"x,y,2.1,7,\n", 6},               // so it is with a line break after it
        {"x,y,2.1,seven,p.zip", 0},        // field 3 no integer
        {"x,y,2.1,,p.zip", 0},             // field 3 empty
        {"x,y,2.1,99999999999,p.zip", 0},  // beyond 32 bits
        {"x,y,2.1\r\n[update],7,p.zip", 0},  // a line break would forge "update.ini" keys
        {"x,y,2.1,7,pkg/new\n.zip", 0},    // and split the log's lines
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
