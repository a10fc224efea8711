// The default values of the installation's keys stand in one place, the
// defaults table of install_keys.cpp: every other program, fuzz target and
// benchmark takes them from there (tests may spell them, to pin the files'
// formats).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_io.h"
#include "core/files/install_keys.h"

namespace lingchuan {
namespace {

TEST(InstallKeyLiteralsTest, OnlyTheDefaultsTableSpellsTheKeys) {
    const std::filesystem::path root = LINGCHUAN_SOURCE_DIR;
    const InstallKeys keys = DefaultInstallKeys();
    const std::vector<std::string> literals = {"\"" + keys.log + "\"", "\"" + keys.settings + "\"",
                                               "\"" + keys.myContract + "\"", "\"" + keys.quoteServer + "\""};
    const std::filesystem::path table = root / "core" / "files" / "install_keys.cpp";
    std::vector<std::string> spelled;
    int files = 0;
    for (const char* module : {"core", "bench", "desk", "updater", "gateway", "platform", "data", "quolink"}) {
        if (!std::filesystem::exists(root / module)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / module)) {
            const std::filesystem::path& file = entry.path();
            const std::string extension = file.extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            if (file.parent_path().filename() == "tests" || file == table) continue;
            ++files;
            const std::string text = ReadFileToString(file);
            for (const std::string& literal : literals)
                if (text.find(literal) != std::string::npos)
                    spelled.push_back(std::filesystem::relative(file, root).string() + ": " + literal);
        }
    }
    EXPECT_GT(files, 100);  // the tree was found
    EXPECT_TRUE(spelled.empty()) << ::testing::PrintToString(spelled);
    EXPECT_NE(ReadFileToString(table).find(literals[0]), std::string::npos);
}

}  // namespace
}  // namespace lingchuan
