/*
 * Checks that ParseUpdateCommandLine takes clientType and status from the first two arguments,
 * uses "1" where an argument is missing or empty, and sets autoStart only when the first argument
 * is present and non-empty.
 */
#include <gtest/gtest.h>

#include "updater/update_command_line.h"

namespace lingchuan {
namespace {

TEST(UpdateCommandLineTest, MissingOrEmptyArgumentsCountAsOneAndArgumentOneStartsTheRun) {
    // Each row gives the arguments and the expected fields. For example, {"", "3"} keeps status
    // "3" but falls back to clientType "1" and no autostart, because the first argument is empty.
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

}  // namespace
}  // namespace lingchuan
