#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/files/file_io.h"
#include "core/testing/temp_dir.h"
#include "updater/package/unzip_to_dir.h"
#include "updater/package/zip_entry_name.h"
#include "updater/package/zip_package.h"
#include "updater/testing/recording_view.h"
#include "updater/testing/zip_builder.h"

namespace lingchuan {
namespace {

namespace fs = std::filesystem;
using testing::BuildZip;
using testing::RecordingView;
using testing::TempDir;
using testing::ZipSpec;

TEST(ZipEntryNameTest, SafeEntryPathKeepsEveryEntryInsideTheFolder) {
    const struct {
        std::string name;
        std::optional<std::string> path;
    } cases[] = {
        {"a.dll", "a.dll"},
        {"sub/a.dll", "sub/a.dll"},
        {"sub\\a.dll", "sub/a.dll"},
        {"./sub//a.dll", "sub/a.dll"},
        {"sub/", "sub"},
        {"a..b/c..", "a..b/c.."},
        {"../evil", std::nullopt},
        {"sub/../../evil", std::nullopt},
        {"sub/..", std::nullopt},
        {"..\\evil", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"\\etc\\passwd", std::nullopt},
        {"", std::nullopt},
        {"./", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto path = SafeEntryPath(c.name);
        ASSERT_EQ(path.has_value(), c.path.has_value()) << c.name;
        if (path) {
            EXPECT_EQ(path->string(), *c.path) << c.name;
        }
    }
}

TEST(ZipEntryNameTest, ListLineAndNameDecoding) {
    EXPECT_EQ(EntryListLine("a.dll"), "a.dll\t");
    EXPECT_EQ(EntryListLine("sub/a.dll"), "a.dll\tsub");
    EXPECT_EQ(EntryListLine("a\\b\\c.dll"), "c.dll\ta/b");
    EXPECT_EQ(EntryListLine("sub/"), "\tsub");
    EXPECT_EQ(DecodeEntryName("说明.txt"), "说明.txt");               // UTF-8 stays
    EXPECT_EQ(DecodeEntryName("\xCB\xB5\xC3\xF7.txt"), "说明.txt");  // GBK is read as GBK
}

unsigned ModeOf(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 07777;
}

class UnzipToDirTest : public ::testing::Test {
protected:
    fs::path Archive(const std::vector<ZipSpec>& entries) {
        WriteTextFile(dir / "p.zip", BuildZip(entries));
        return dir / "p.zip";
    }
    TempDir dir;
    TempDir dest;
    RecordingView view;
};

TEST_F(UnzipToDirTest, UnpacksWithFoldersAndModesAndListsEveryEntry) {
    const auto zip = Archive({
        {"lingchuan", "desk", 0100755},
        {"sub/", "", 040700},
        {"sub/a.dll", "dll", 0104644},  // set-user-id is dropped
        {"deep/er/readme.txt", "text", std::nullopt},
        {"说明.txt", "notes", std::nullopt},
        {"tool", "x", 0100700},         // executable for its owner only
        {"open.txt", "x", 0100666},     // writable by anyone
        {"all", "x", 0106777},
    });
    std::vector<PackageFile> top;
    ASSERT_NO_THROW(top = UnzipToDir(zip, dest.path(), view));
    // What the install may put over the program folder: the top-level files
    // with their modes, never a folder or a file inside one.
    std::vector<std::pair<std::string, unsigned>> topModes;
    for (const PackageFile& file : top) topModes.emplace_back(file.name, file.mode);
    EXPECT_EQ(topModes, (std::vector<std::pair<std::string, unsigned>>{
                            {"lingchuan", 0755}, {"说明.txt", 0644}, {"tool", 0755}, {"open.txt", 0644}, {"all", 0755}}));
    EXPECT_EQ(view.lines, (std::vector<std::string>{"lingchuan\t", "\tsub", "a.dll\tsub", "readme.txt\tdeep/er",
                                                    "说明.txt\t", "tool\t", "open.txt\t", "all\t"}));
    EXPECT_EQ(ReadFileToString(dest / "lingchuan"), "desk");
    EXPECT_EQ(ReadFileToString(dest / "sub" / "a.dll"), "dll");
    // Executables 0755, every other file 0644, folders 0755, whatever the archive says.
    const struct {
        fs::path path;
        unsigned mode;
    } modes[] = {
        {dest / "lingchuan", 0755}, {dest / "sub", 0755},         {dest / "sub" / "a.dll", 0644},
        {dest / "tool", 0755},      {dest / "open.txt", 0644},    {dest / "all", 0755},
        {dest / "说明.txt", 0644},  {dest / "deep" / "er" / "readme.txt", 0644},
    };
    for (const auto& m : modes) EXPECT_EQ(ModeOf(m.path), m.mode) << m.path;
    EXPECT_EQ(ReadFileToString(dest / "deep" / "er" / "readme.txt"), "text");
    EXPECT_EQ(ReadFileToString(dest / "说明.txt"), "notes");
    EXPECT_EQ(view.busyDepth, 0);
    EXPECT_EQ(view.busyShown, 2);
}

TEST_F(UnzipToDirTest, UnsafeEntriesRefuseTheWholeArchive) {
    TempDir outside;
    const std::vector<std::vector<ZipSpec>> archives = {
        {{"good.txt", "g"}, {"../escaped.txt", "bad"}},
        {{"good.txt", "g"}, {"sub/../../escaped.txt", "bad"}},
        {{"good.txt", "g"}, {(outside / "escaped.txt").string(), "bad"}},
        {{"good.txt", "g"}, {"..\\escaped.txt", "bad"}},
        {{"good.txt", "g"}, {"link", (outside / "escaped.txt").string(), 0120777}},  // a symbolic link
    };
    for (const auto& entries : archives) {
        view.lines.clear();
        const fs::path work = dest / "work";
        const std::string why = entries[1].name == "link" ? "is no plain file or folder" : "would land outside the work folder";
        try {
            UnzipToDir(Archive(entries), work, view);
            ADD_FAILURE() << entries[1].name << " unpacked";
        } catch (const ZipError& error) {
            EXPECT_EQ(std::string(error.what()), "the archive's entry \"" + entries[1].name + "\" " + why);
        }
        EXPECT_EQ(view.lines.size(), entries.size());
        EXPECT_FALSE(fs::exists(work / "good.txt")) << "nothing is unpacked";
        EXPECT_FALSE(fs::exists(dest / "escaped.txt"));
        EXPECT_FALSE(fs::exists(outside / "escaped.txt"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(work / "link")));
    }
}

TEST_F(UnzipToDirTest, AFolderLinkLeftInTheWorkFolderIsNotWrittenThrough) {
    TempDir outside;
    fs::create_directory_symlink(outside.path(), dest / "sub");
    EXPECT_THROW(UnzipToDir(Archive({{"sub/a.dll", "x"}}), dest.path(), view), ZipError);
    EXPECT_FALSE(fs::exists(outside / "a.dll"));
}

TEST_F(UnzipToDirTest, ADamagedEntryFailsTheUnpackingAndAMissingArchiveRaises) {
    const std::string content(200, 'x');
    const std::string zip = testing::CorruptStoredEntry(BuildZip({{"a.dll", content, std::nullopt, true}}), content);
    WriteTextFile(dir / "damaged.zip", zip);
    try {
        UnzipToDir(dir / "damaged.zip", dest.path(), view);
        ADD_FAILURE() << "unpacked";
    } catch (const ZipError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("cannot unpack entry 0: ")) << error.what();
    }
    EXPECT_EQ(view.lines, (std::vector<std::string>{"a.dll\t"}));
    EXPECT_EQ(view.busyDepth, 0);

    view.lines.clear();
    EXPECT_THROW(UnzipToDir(dir / "missing.zip", dest.path(), view), ZipError);
    WriteTextFile(dir / "text.zip", "this is no archive");
    EXPECT_THROW(UnzipToDir(dir / "text.zip", dest.path(), view), ZipError);
    EXPECT_TRUE(view.lines.empty());
    EXPECT_EQ(view.busyDepth, 0);
}

}  // namespace
}  // namespace lingchuan
