/*
 * Tests TQelProperties, the store behind system.ini. Entries are name=value pairs joined by ';',
 * names are matched without regard to case, and the text is converted to GBK and enciphered with
 * the settings key, or compressed when the store is built in mode 1. A file that loads only in
 * part keeps the entries that parsed. The load also logs "Bad settings file:" with the path and
 * copies the exact bytes aside as "system.ini.bad-...", each damage to a new copy. The fixture's
 * Deciphered reverses the save path so tests can compare plain text, and AsidePaths finds the
 * copies kept aside.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "core/files/file_io.h"
#include "core/files/qel_properties.h"
#include "core/testing/test_folders.h"
#include "core/text/cipher_text.h"
#include "core/text/compress.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

using testing::ReadLogLines;
using testing::ScopedTestFolders;

class QelPropertiesTest : public ::testing::Test {
protected:
    ScopedTestFolders folders;
    std::filesystem::path file() const { return folders.programDir() / "system.ini"; }
    // The reverse of a save: decipher with the default settings key, then convert back from GBK.
    std::string Deciphered() const { return FromGbk(DecryptStr(ReadFileToString(file()), "DUN Orchidwell")); }
    // The copies of damaged files kept aside ("system.ini.bad-..."), oldest first.
    std::vector<std::filesystem::path> AsidePaths() const {
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::directory_iterator(folders.programDir()))
            if (entry.path().filename().string().rfind("system.ini.bad-", 0) == 0) paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
            // Shorter paths sort first, then by text, so a suffix that has grown by a digit still
            // sorts after the shorter suffixes.
            return a.string().size() != b.string().size() ? a.string().size() < b.string().size() : a < b;
        });
        return paths;
    }
    std::vector<std::string> Aside() const {
        std::vector<std::string> contents;
        for (const auto& path : AsidePaths()) contents.push_back(ReadFileToString(path));
        return contents;
    }
    void RemoveAside() const {
        for (const auto& path : AsidePaths()) std::filesystem::remove(path);
    }
};

TEST_F(QelPropertiesTest, MissingFileIsCreatedEmptyAndStaysEmptyWithoutEntries) {
    TQelProperties props(file());
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(std::filesystem::file_size(file()), 0u);
    EXPECT_EQ(props.GetValue("a"), "");
    props.Save();
    // With no entries a save writes zero bytes, not an enciphered empty text.
    EXPECT_EQ(std::filesystem::file_size(file()), 0u);
}

TEST_F(QelPropertiesTest, SavedFileDecipheresWithTheSettingsKeyAndReloads) {
    {
        TQelProperties props(file());
        props.SetValue("a", "1");
        props.SetValue("b", "x=y");
        props.SetValue("名称", "翎川");
        props.Save();
    }
    // The cipher works in 8-byte blocks, so a saved file's size is always a multiple of 8.
    EXPECT_EQ(std::filesystem::file_size(file()) % 8, 0u);
    EXPECT_EQ(Deciphered(), "a=1;b=x=y;名称=翎川");
    TQelProperties again(file());
    EXPECT_EQ(again.GetValue("b"), "x=y");
    EXPECT_EQ(again.GetValue("A"), "1");  // names ignore case
    EXPECT_EQ(again.GetValue("名称"), "翎川");
    // substr(8) drops the "hh:mm:ss" time, so the check starts at the colon that follows it.
    EXPECT_EQ(ReadLogLines(folders.logFile()).back().substr(8), ":Save to " + file().string());
}

TEST_F(QelPropertiesTest, SetValueReplacesRemovesOrAppends) {
    TQelProperties props(file());
    props.SetValue("Keep", "1");
    props.SetValue("gone", "2");
    props.SetValue("empty", "");
    props.SetValue("KEEP", "3");  // same entry, whatever the case
    props.SetValue("gone", "");
    props.Save();
    // "KEEP" replaced the value but kept the first spelling, "Keep". An empty value removes an
    // existing entry ("gone"), but for a new name it adds an entry with an empty value ("empty").
    EXPECT_EQ(Deciphered(), "Keep=3;empty=");
    EXPECT_TRUE(props.HasName("empty"));
    EXPECT_FALSE(props.HasName("gone"));
}

TEST_F(QelPropertiesTest, ValuesThatWouldBreakTheFileAreRefused) {
    TQelProperties props(file());
    props.SetValue("md_password", "p=w");
    const struct {
        const char* name;
        std::string value;
    } refused[] = {{"md_password", "a;trade_password=x"}, {"a;b", "1"}, {"a=b", "1"},
                   {"emoji", "\xF0\x9F\x98\x80"},        {"nul", std::string("a\0", 2)}};
    for (const auto& r : refused) EXPECT_THROW(props.SetValue(r.name, r.value), SettingsError) << r.name;
    EXPECT_EQ(props.GetValue("md_password"), "p=w");
    // No refused call changed the store: it still holds only the first value.
    EXPECT_EQ(props.items().Count(), 1u);
}

TEST_F(QelPropertiesTest, FailedSaveKeepsTheOldFile) {
    TQelProperties props(file());
    props.SetValue("seq", "1");
    props.Save();
    const std::string before = ReadFileToString(file());
    props.SetValue("seq", "2");
    SetWriteFaultForTesting([](const std::filesystem::path&) { throw FileError("disk full"); });
    EXPECT_THROW(props.Save(), FileError);
    SetWriteFaultForTesting({});
    // The write fault leaves the file's bytes and the value read back unchanged.
    EXPECT_EQ(ReadFileToString(file()), before);
    EXPECT_EQ(TQelProperties(file()).GetValue("seq"), "1");
}

TEST_F(QelPropertiesTest, FileOfAnotherKeyIsKeptAsideAndGivesNoEntries) {
    // A file enciphered with another key decrypts to text with no entries, so it counts as
    // damaged.
    const std::string foreign = EncryptStr(ToGbk("md_password=secret;basic-optimize=1"), "OtherKey");
    WriteTextFile(file(), foreign);
    TQelProperties props(file());
    EXPECT_EQ(props.items().Count(), 0u);
    EXPECT_EQ(Aside(), std::vector<std::string>{foreign});
    const auto lines = ReadLogLines(folders.logFile());
    EXPECT_EQ(lines.back().substr(8), ":Bad settings file:" + file().string());
    // The same file under its own key still reads.
    EXPECT_EQ(TQelProperties(file(), 0, {}, "OtherKey").GetValue("md_password"), "secret");
}

// What decodes is kept, but a file cut short, or one whose text is no
// settings text, is logged and copied aside before a save can overwrite it.
TEST_F(QelPropertiesTest, DamagedFilesAreLoggedAndKeptAside) {
    const std::string whole = EncryptStr("md_broker=9999;basic-optimize=1;md_password=secret", "DUN Orchidwell");
    ASSERT_EQ(whole.size(), 56u);
    // whole holds 50 characters padded to 56 bytes, seven 8-byte blocks. A cut keeps only whole
    // blocks: 53 bytes give 48 characters, ending in "md_password=secr", and 17 bytes give 16
    // characters, "md_broker=9999;b".
    const struct {
        std::string bytes;
        std::vector<std::string> entries;  // what loads
    } cases[] = {
        {whole.substr(0, 53), {"md_broker=9999", "basic-optimize=1", "md_password=secr"}},  // cut inside a block
        {whole.substr(0, 17), {"md_broker=9999", "b"}},
        {whole.substr(0, 7), {}},  // shorter than one block
        {whole.substr(0, 1), {}},
        {EncryptStr("a=1;b=2", "DUN Orchidwell") + "xyz", {"a=1", "b=2"}},  // a tail of a partial block
        {EncryptStr("only words here", "DUN Orchidwell"), {}},                // no single name=value
        {EncryptStr("a=\x01", "DUN Orchidwell"), {}},                         // control characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        RemoveAside();
        WriteTextFile(file(), c.bytes);
        const TQelProperties props(file());
        std::vector<std::string> entries;
        for (std::size_t i = 0; i < props.items().Count(); ++i) entries.push_back(props.items()[i]);
        EXPECT_EQ(entries, c.entries);
        // Each damaged case is copied aside byte for byte, so later saves cannot lose what the
        // file held.
        EXPECT_EQ(Aside(), std::vector<std::string>{c.bytes});
        EXPECT_EQ(ReadLogLines(folders.logFile()).back().substr(8), ":Bad settings file:" + file().string());
    }
    // A whole file is not copied.
    RemoveAside();
    WriteTextFile(file(), whole);
    EXPECT_EQ(TQelProperties(file()).GetValue("md_password"), "secret");
    EXPECT_TRUE(Aside().empty());
}

// A second damage keeps a copy of its own: the first copy is never replaced.
TEST_F(QelPropertiesTest, EveryDamageKeepsACopyOfItsOwn) {
    const std::string first = EncryptStr("only words here", "DUN Orchidwell");
    const std::string second = EncryptStr("a=\x01", "DUN Orchidwell");
    WriteTextFile(file(), first);
    // Constructing a temporary is enough: the copy aside happens while loading, not at save.
    TQelProperties{file()};
    WriteTextFile(file(), second);
    TQelProperties{file()};
    EXPECT_EQ(Aside(), (std::vector<std::string>{first, second}));
}

// The file's type and size are checked before any read. A FIFO or a link to /dev/zero is not a
// regular file, and a file larger than kSettingsFileLimit is refused.
TEST_F(QelPropertiesTest, OnlyARegularFileOfBoundedSizeIsRead) {
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    EXPECT_THROW(TQelProperties{file()}, FileError);  // at once: nobody writes the FIFO
    std::filesystem::remove(file());
    std::filesystem::create_symlink("/dev/zero", file());
    EXPECT_THROW(TQelProperties{file()}, FileError);
    std::filesystem::remove(file());
    WriteTextFile(file(), std::string(kSettingsFileLimit + 8, 'x'));
    EXPECT_THROW(TQelProperties{file()}, FileError);
}

TEST_F(QelPropertiesTest, CompressedModeAndNewFileMode) {
    const auto packed = folders.programDir() / "packed.ini";
    {
        // Mode 1 stores the text compressed instead of enciphered, and kPrivateFile is the mode a
        // file created here gets.
        TQelProperties props(packed, 1, kPrivateFile);
        props.SetValue("transMode", "1");
        props.Save();
    }
    EXPECT_EQ(DecompressString(ReadFileToString(packed)), "transMode=1");
    EXPECT_EQ(TQelProperties(packed, 1).GetValue("transMode"), "1");
    struct stat info {};
    ASSERT_EQ(::stat(packed.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace lingchuan
