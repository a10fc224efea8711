/*
 * Tests the unpacking path. SafeEntryPath and EntryPaths turn entry names into relative paths or
 * refuse them. EntryListLine formats the line shown for each entry, and DecodeEntryName reads
 * names as UTF-8 or GBK. UnzipToDir checks every name and declared size before it writes. It
 * reports one list line per entry to a RecordingView, sets fixed modes, and returns the top-level
 * files the install may place. When it refuses part-way through writing, it removes what it wrote
 * and keeps what was there before.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "core/files/file_io.h"
#include "core/testing/temp_dir.h"
#include "updater/package/unzip_to_dir.h"
#include "updater/package/zip_entry_name.h"
#include "updater/package/zip_package.h"
#include "updater/testing/raw_zip.h"
#include "updater/testing/recording_view.h"
#include "updater/testing/zip_builder.h"

namespace lingchuan {
namespace {

namespace fs = std::filesystem;
using testing::BuildZip;
using testing::RawZipEntry;
using testing::RecordingView;
using testing::WriteRawZip;
using testing::TempDir;
using testing::ZipSpec;

TEST(ZipEntryNameTest, SafeEntryPathKeepsEveryEntryInsideTheFolder) {
    // Backslashes count as separators, and "." and empty components are dropped. A trailing slash
    // names the folder itself. Any ".." component, a leading separator, or a name that reduces to
    // nothing gives nullopt. "sub/.." is refused although it stays inside the folder, while "a..b"
    // passes, because only a whole ".." component counts.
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
        // ASSERT stops at the first mismatch, so the dereference below runs only when both sides
        // hold a value.
        ASSERT_EQ(path.has_value(), c.path.has_value()) << c.name;
        if (path) {
            EXPECT_EQ(path->string(), *c.path) << c.name;
        }
    }
}

// Two names for one path, or a control character anywhere in a name, refuse
// the whole archive; the reason names the entry with its control
// characters escaped.
TEST(ZipEntryNameTest, EntryPathsRefuseTwoNamesForOnePathAndControlCharacters) {
    const std::string same = " names the same file as the archive's entry ";
    // Names are compared after normalising, so "a/./b" collides with "a/b". The message names the
    // later entry first, then the earlier one it collides with. A control character, DEL (0x7f)
    // and tab included, is shown as \x followed by two hex digits.
    const struct {
        std::vector<std::string> names;
        std::string why;
    } cases[] = {
        {{"readme.txt", "./readme.txt"}, "the archive's entry \"./readme.txt\"" + same + "\"readme.txt\""},
        {{"readme.txt", "lingchuan", "readme.txt"}, "the archive's entry \"readme.txt\"" + same + "\"readme.txt\""},
        {{"a/b", "a//b"}, "the archive's entry \"a//b\"" + same + "\"a/b\""},
        {{"a/./b", "a/b"}, "the archive's entry \"a/b\"" + same + "\"a/./b\""},
        {{"sub\\a.dll", "sub/a.dll"}, "the archive's entry \"sub/a.dll\"" + same + "\"sub\\a.dll\""},
        {{"sub/", "./sub"}, "the archive's entry \"./sub\"" + same + "\"sub/\""},
        {{"doc/", "doc/bad\x1bname"}, "the archive's entry \"doc/bad\\x1bname\" holds a control character"},
        {{"doc/deeper/a\nb.txt"}, "the archive's entry \"doc/deeper/a\\x0ab.txt\" holds a control character"},
        {{"doc\t/a.txt"}, "the archive's entry \"doc\\x09/a.txt\" holds a control character"},
        {{"bad\x7f"}, "the archive's entry \"bad\\x7f\" holds a control character"},
        {{"a.txt", "../a.txt"}, "the archive's entry \"../a.txt\" would land outside the work folder"},
    };
    for (const auto& c : cases) {
        try {
            EntryPaths(c.names);
            ADD_FAILURE() << c.why << ": accepted";
        } catch (const ZipError& error) {
            EXPECT_EQ(std::string(error.what()), c.why);
        }
    }
    // Names that differ, if only in case, stand for paths of their own.
    const std::vector<fs::path> paths = EntryPaths({"sub/", "./sub/a.dll", "Readme.txt", "readme.txt", "a..b"});
    EXPECT_EQ(paths, (std::vector<fs::path>{"sub", "sub/a.dll", "Readme.txt", "readme.txt", "a..b"}));
}

TEST(ZipEntryNameTest, ListLineAndNameDecoding) {
    // The line is the file name, a tab, then its folder with forward slashes. A folder entry has
    // an empty name part.
    EXPECT_EQ(EntryListLine("a.dll"), "a.dll\t");
    EXPECT_EQ(EntryListLine("sub/a.dll"), "a.dll\tsub");
    EXPECT_EQ(EntryListLine("a\\b\\c.dll"), "c.dll\ta/b");
    EXPECT_EQ(EntryListLine("sub/"), "\tsub");
    EXPECT_EQ(EntryListLine("doc/bad\x1bname"), "bad\\x1bname\tdoc");  // shown escaped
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
    // Every call overwrites the same p.zip, so an archive path is valid only until the next call.
    fs::path Archive(const std::vector<ZipSpec>& entries) {
        WriteTextFile(dir / "p.zip", BuildZip(entries));
        return dir / "p.zip";
    }
    TempDir dir;
    TempDir dest;
    // Collects the list lines UnzipToDir reports, plus the busyDepth and busyShown counters the
    // tests check.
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
    // Only top-level regular files are returned, in archive order; "sub", "sub/a.dll" and
    // "deep/er/readme.txt" are absent. A mode becomes 0755 when any execute bit was set and 0644
    // otherwise. For example, "tool" at 0700 becomes 0755, "open.txt" at 0666 becomes 0644, and
    // "说明.txt", which has no mode, becomes 0644.
    EXPECT_EQ(topModes, (std::vector<std::pair<std::string, unsigned>>{
                            {"lingchuan", 0755}, {"说明.txt", 0644}, {"tool", 0755}, {"open.txt", 0644}, {"all", 0755}}));
    // One line per entry in archive order, the folder entry included. "deep", which has no entry
    // of its own, gets no line.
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
    // A depth back at 0 shows that every busy indication started was also ended.
    EXPECT_EQ(view.busyDepth, 0);
    EXPECT_EQ(view.busyShown, 2);
}

TEST_F(UnzipToDirTest, UnsafeEntriesRefuseTheWholeArchive) {
    TempDir outside;
    // Each archive puts a good entry before the bad one, so the tests also show the good entry is
    // never written.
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
        // The entry with mode 0120777 is a symbolic link and gets its own reason. The other bad
        // entries are paths that leave the folder.
        const std::string why = entries[1].name == "link" ? "is no plain file or folder" : "would land outside the work folder";
        try {
            UnzipToDir(Archive(entries), work, view);
            ADD_FAILURE() << entries[1].name << " unpacked";
        } catch (const ZipError& error) {
            EXPECT_EQ(std::string(error.what()), "the archive's entry \"" + entries[1].name + "\" " + why);
        }
        // Every entry gets its list line, the refused one included.
        EXPECT_EQ(view.lines.size(), entries.size());
        EXPECT_FALSE(fs::exists(work / "good.txt")) << "nothing is unpacked";
        EXPECT_FALSE(fs::exists(dest / "escaped.txt"));
        EXPECT_FALSE(fs::exists(outside / "escaped.txt"));
        // symlink_status looks at the link itself, so even a dangling link would be found.
        EXPECT_FALSE(fs::exists(fs::symlink_status(work / "link")));
    }
}

TEST_F(UnzipToDirTest, AFolderLinkLeftInTheWorkFolderIsNotWrittenThrough) {
    TempDir outside;
    // A "sub" link in the work folder points outside it. Writing "sub/a.dll" through the link
    // would land in outside, so the unpack must throw instead.
    fs::create_directory_symlink(outside.path(), dest / "sub");
    EXPECT_THROW(UnzipToDir(Archive({{"sub/a.dll", "x"}}), dest.path(), view), ZipError);
    EXPECT_FALSE(fs::exists(outside / "a.dll"));
}

TEST_F(UnzipToDirTest, ADamagedEntryFailsTheUnpackingAndAMissingArchiveRaises) {
    const std::string content(200, 'x');
    // The 200-byte content is damaged inside the built archive, so the entry's name still reads
    // but its data fails to unpack.
    const std::string zip = testing::CorruptStoredEntry(BuildZip({{"a.dll", content, std::nullopt, true}}), content);
    WriteTextFile(dir / "damaged.zip", zip);
    try {
        UnzipToDir(dir / "damaged.zip", dest.path(), view);
        ADD_FAILURE() << "unpacked";
    } catch (const ZipError& error) {
        // Entries are numbered from 0 in the message.
        EXPECT_TRUE(std::string(error.what()).starts_with("cannot unpack entry 0: ")) << error.what();
    }
    // The damaged entry was listed before its data failed.
    EXPECT_EQ(view.lines, (std::vector<std::string>{"a.dll\t"}));
    EXPECT_EQ(view.busyDepth, 0);

    view.lines.clear();
    // A missing file and a file that is no archive both fail before any entry is listed.
    EXPECT_THROW(UnzipToDir(dir / "missing.zip", dest.path(), view), ZipError);
    WriteTextFile(dir / "text.zip", "this is no archive");
    EXPECT_THROW(UnzipToDir(dir / "text.zip", dest.path(), view), ZipError);
    EXPECT_TRUE(view.lines.empty());
    EXPECT_EQ(view.busyDepth, 0);
}

// What is in the work folder before the unpacking, which no refusal touches.
std::vector<fs::path> FolderContents(const fs::path& folder) {
    // Returns paths relative to folder, sorted because the iterator's order is unspecified.
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        found.push_back(entry.path().lexically_relative(folder));
    std::sort(found.begin(), found.end());
    return found;
}

TEST_F(UnzipToDirTest, NamesRefusedByTheChecksLeaveTheWorkFolderAsItWas) {
    // A file that was there before the unpacking, which no refusal may touch.
    fs::create_directories(dest / "kept");
    WriteTextFile(dest / "kept" / "mine.txt", "kept");
    // The list line comes from the raw name, so "./readme.txt" shows "." as its folder. The same
    // name given twice is caught by the same check as two spellings of one path.
    const struct {
        std::vector<RawZipEntry> entries;
        std::string why;
        std::string shown;  // the memo line of the last entry
    } cases[] = {
        {{{"readme.txt", "a"}, {"./readme.txt", "b"}},
         "the archive's entry \"./readme.txt\" names the same file as the archive's entry \"readme.txt\"",
         "readme.txt\t."},
        {{{"readme.txt", "a"}, {"readme.txt", "b"}},  // libzip alone would say "File already exists"
         "the archive's entry \"readme.txt\" names the same file as the archive's entry \"readme.txt\"", "readme.txt\t"},
        {{{"a.txt", "a"}, {"doc/", "", 0, 040755}, {"doc/bad\x1bname", "b"}},
         "the archive's entry \"doc/bad\\x1bname\" holds a control character", "bad\\x1bname\tdoc"},
    };
    for (const auto& c : cases) {
        view.lines.clear();
        WriteTextFile(dir / "p.zip", WriteRawZip(c.entries));
        try {
            UnzipToDir(dir / "p.zip", dest.path(), view);
            ADD_FAILURE() << c.why << ": unpacked";
        } catch (const ZipError& error) {
            EXPECT_EQ(std::string(error.what()), c.why);
        }
        // Every entry, up to and including the refused last one, was listed.
        EXPECT_EQ(view.lines.size(), c.entries.size());
        EXPECT_EQ(view.lines.back(), c.shown);
        EXPECT_EQ(FolderContents(dest.path()), (std::vector<fs::path>{"kept", "kept/mine.txt"})) << c.why;
    }
}

// The sizes an archive declares are held to the bounds before anything is
// written: a GiB of zeros (about a MiB of archive) is refused at once.
TEST_F(UnzipToDirTest, DeclaredSizesPastTheBoundsRefuseTheArchiveBeforeAnythingIsWritten) {
    // The first UnpackLimits field bounds one entry and the second bounds the total. The defaults
    // give 256 MiB and 512 MiB. Three 200 MiB entries each pass the per-entry bound but total 600
    // MiB, which is over 512 MiB. With {1000, 1500}, 800 + 0 + 800 = 1600 is refused. Exactly 1000
    // and 1500 are accepted, so both bounds are inclusive.
    const struct {
        std::vector<RawZipEntry> entries;
        UnpackLimits limits;
        std::string why;  // empty: unpacked
    } cases[] = {
        {{{"a.txt", "a"}, {"zeros.bin", "", 1ull << 30}},
         {},
         "the archive's entry \"zeros.bin\" would unpack to 1073741824 bytes, more than 256 MiB"},
        {{{"a.bin", "", 200ull << 20}, {"b.bin", "", 200ull << 20}, {"c.bin", "", 200ull << 20}},
         {},
         "the archive would unpack to more than 512 MiB in all"},
        {{{"a.bin", "", 1001}}, {1000, 5000}, "the archive's entry \"a.bin\" would unpack to 1001 bytes, more than 1000 bytes"},
        {{{"a.bin", "", 800}, {"sub/", "", 0, 040755}, {"sub/b.bin", "", 800}},
         {1000, 1500},
         "the archive would unpack to more than 1500 bytes in all"},
        {{{"a.bin", "", 1000}, {"b.bin", "", 500}}, {1000, 1500}, ""},  // exactly at the bounds
    };
    for (const auto& c : cases) {
        const TempDir work;
        WriteTextFile(dir / "p.zip", WriteRawZip(c.entries));
        try {
            UnzipToDir(dir / "p.zip", work.path(), view, c.limits);
            EXPECT_EQ(c.why, "") << "unpacked";
        } catch (const ZipError& error) {
            EXPECT_EQ(std::string(error.what()), c.why);
            // Each refusal leaves a fresh, empty work folder, so the checks run before any write.
            EXPECT_TRUE(fs::is_empty(work.path())) << c.why;
        }
    }
}

// Declared sizes can lie: the bytes actually unpacked are counted while they
// are written, the writing stops past a bound, and everything this unpacking
// wrote is taken back.
TEST_F(UnzipToDirTest, BytesPastTheBoundsStopTheWritingAndWhatWasUnpackedIsRemoved) {
    fs::create_directories(dest / "kept");
    WriteTextFile(dest / "kept" / "mine.txt", "kept");
    const struct {
        std::vector<RawZipEntry> entries;
        std::string why;
    } cases[] = {
        {{{"a.txt", "a"}, {"sub/", "", 0, 040755}, {"sub/deeper/big.bin", "", 5000, 0100644, 100}},
         "the archive's entry \"sub/deeper/big.bin\" unpacks to more than 1000 bytes"},
        {{{"kept/new.txt", "x"}, {"a.bin", "", 800, 0100644, 10}, {"b.bin", "", 800, 0100644, 10}},
         "the archive unpacks to more than 1500 bytes in all"},
    };
    for (const auto& c : cases) {
        WriteTextFile(dir / "p.zip", WriteRawZip(c.entries));
        try {
            UnzipToDir(dir / "p.zip", dest.path(), view, UnpackLimits{1000, 1500});
            ADD_FAILURE() << c.why << ": unpacked";
        } catch (const ZipError& error) {
            EXPECT_EQ(std::string(error.what()), c.why);
        }
        // Only what this unpacking wrote is removed: "kept/new.txt" inside the existing folder,
        // and the folders it created. "kept" and "mine.txt" stay.
        EXPECT_EQ(FolderContents(dest.path()), (std::vector<fs::path>{"kept", "kept/mine.txt"})) << c.why;
        // Unwinding after the stop still ends every busy indication.
        EXPECT_EQ(view.busyDepth, 0);
    }
}

}  // namespace
}  // namespace lingchuan
