/*
 * Tests the zlib helpers and the code-to-name table built from a compressed GBK file.
 * CompressString and DecompressString must round-trip, report failure through an error string or a
 * thrown CompressError, and stop inflating at a byte bound while keeping the part that fits.
 * TStocks builds on them: FromBytes inflates, converts each line from GBK and keeps code=name
 * pairs, logging the lines it skips, and the file constructor refuses non-regular or oversized
 * files. StockName reads the program folder's stocks.dat once per run, and
 * SetStocksForTesting(nullptr) drops that cached table so the next call reads the file again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/tasks/stocks.h"
#include "core/testing/test_folders.h"
#include "core/text/compress.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

using testing::ReadLogLines;
using testing::ScopedTestFolders;

TEST(CompressTest, RoundTripAndDamagedStreams) {
    std::string big;
    for (int i = 0; i < 5000; ++i) big += "cu" + std::to_string(i) + "=沪铜\r\n";
    // The empty input, a single byte and a long multi-line text must all round-trip; error is
    // preset to "stale" so the check proves a successful call clears it rather than leaving it
    // untouched.
    for (const std::string& bytes : {std::string(), std::string("a"), big}) {
        const std::string packed = CompressString(bytes);
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);  // zlib header
        std::string error = "stale";
        EXPECT_EQ(DecompressString(packed, &error), bytes);
        EXPECT_EQ(error, "");
    }
    std::string error;
    // Input with no zlib header gives an empty string and an error made of the inflate prefix, a
    // newline and then detail.
    EXPECT_EQ(DecompressString("no zlib stream", &error), "");
    EXPECT_EQ(error.rfind("解压流时出现内部错误:\n", 0), 0u) << error;

    // A stream cut short keeps what was inflated before the cut.
    const std::string packed = CompressString(big);
    // Cutting the stream at half sets the error, yet the result must equal the first
    // partial.size() bytes of the original text, which the compare call checks.
    const std::string partial = DecompressString(packed.substr(0, packed.size() / 2), &error);
    EXPECT_FALSE(error.empty());
    EXPECT_LT(partial.size(), big.size());
    EXPECT_EQ(big.compare(0, partial.size(), partial), 0);
}

TEST(CompressTest, ACompressionFaultRaisesTheErrorBoxText) {
    // -2 and 10 lie outside zlib's levels of -1 to 9, so CompressString must throw CompressError;
    // reaching ADD_FAILURE means it returned instead.
    for (int level : {-2, 10}) {
        try {
            CompressString("cu1109=沪铜", level);
            ADD_FAILURE() << "level " << level << " compressed";
        } catch (const CompressError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("压缩流时出现内部错误:\n", 0), 0u) << error.what();
        }
    }
}

// 4u << 20 is 4 MiB of zeros, packing at level 1 into a small stream; with a bound of 100000 the
// result is exactly the first 100000 bytes and the error names the bound, while a bound equal to
// the full size is met without error, so the limit is inclusive.
TEST(CompressTest, InflatingStopsAtTheBoundAndKeepsWhatFits) {
    const std::string zeros(4u << 20, '\0');
    const std::string bomb = CompressString(zeros, 1);
    std::string error;
    const std::string inflated = DecompressString(bomb, &error, 100000);
    EXPECT_EQ(inflated, std::string(100000, '\0'));
    EXPECT_EQ(error, "解压流时出现内部错误:\nmore than 100000 bytes");
    EXPECT_EQ(DecompressString(bomb, &error, zeros.size()), zeros);  // exactly the bound is whole
    EXPECT_EQ(error, "");
}

// Blank lines and a line without '=' are skipped, a repeated code keeps the later name, the split
// is at the first '=' so the rest, '=' included, is the name, and lookups match cu/CU and SR/sr
// alike.
TEST(StocksTest, NamesByCodeWithoutRegardToCase) {
    ScopedTestFolders folders;
    const std::string text = "cu1109=沪铜1109\r\n\r\nSR109=白糖109\r\nbad line\r\n"
                             "ag1212=白银\r\nag1212=白银1212\r\nm1109=豆粕=1109";  // last line without CR LF
    const TStocks stocks = TStocks::FromBytes(CompressString(ToGbk(text)));
    EXPECT_EQ(stocks.GetName("cu1109"), "沪铜1109");
    EXPECT_EQ(stocks.GetName("CU1109"), "沪铜1109");
    EXPECT_EQ(stocks.GetName("sr109"), "白糖109");
    EXPECT_EQ(stocks.GetName("ag1212"), "白银1212");  // the later line wins
    EXPECT_EQ(stocks.GetName("m1109"), "豆粕=1109");
    EXPECT_EQ(stocks.GetName("bad line"), "");
    EXPECT_EQ(stocks.GetName("zn1109"), "");
}

// A lone \x81 followed by CR is no valid GBK sequence, so the second line fails conversion; the
// log check ignores the first 9 characters of the line, whatever the logger writes there.
TEST(StocksTest, DamagedContentKeepsWhatCanBeRead) {
    ScopedTestFolders folders;
    // A line that is no GBK costs only itself.
    const std::string gbk = ToGbk("cu1109=沪铜1109\r\n") + "al1109=\x81\r\n" + ToGbk("zn1109=沪锌1109\r\n");
    const TStocks stocks = TStocks::FromBytes(CompressString(gbk));
    EXPECT_EQ(stocks.size(), 2u);
    EXPECT_EQ(stocks.GetName("zn1109"), "沪锌1109");
    auto log = ReadLogLines(folders.logFile());
    EXPECT_EQ(log.back(), log.back().substr(0, 9) + "stocks.dat: line 2 is not valid GBK, skipped");

    EXPECT_EQ(stocks.inflateError(), "");
    // Bytes that are no zlib stream give an empty table and an inflateError with the inflate
    // prefix, which is also logged after the file name.
    const TStocks none = TStocks::FromBytes("not compressed at all");
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.inflateError().rfind("解压流时出现内部错误:\n", 0), 0u) << none.inflateError();
    log = ReadLogLines(folders.logFile());
    EXPECT_NE(log.back().find("stocks.dat: 解压流时出现内部错误:"), std::string::npos) << log.back();
    // Dropping the last 6 bytes removes the 4-byte Adler-32 trailer and 2 bytes of deflate data;
    // the first line was already inflated whole and stays readable.
    std::string packed = CompressString(ToGbk("cu1109=沪铜1109\r\nzn1109=沪锌1109\r\n"));
    packed.resize(packed.size() - 6);  // checksum and part of the data gone
    const TStocks cut = TStocks::FromBytes(packed);
    EXPECT_EQ(cut.GetName("cu1109"), "沪铜1109");  // what was inflated before the cut stays
    EXPECT_EQ(cut.inflateError().rfind("解压流时出现内部错误:\n", 0), 0u) << cut.inflateError();
}

// A zlib bomb, files that are not regular, a file beyond the bound: the table
// keeps what fits and the start never waits or runs out of memory.
TEST(StocksTest, UnboundedOrOddFilesAreRefusedOrCut) {
    ScopedTestFolders folders;
    const auto file = folders.programDir() / "stocks.dat";
    {
        std::string text = ToGbk("cu1109=沪铜1109\r\n");
        // kInflatedDataLimit bytes of 'x' after the first line push the inflated size past the
        // limit, so only what fits is kept and inflateError names the limit.
        text += std::string(kInflatedDataLimit, 'x');
        WriteTextFile(file, CompressString(text, 1));
        const TStocks stocks(file);
        EXPECT_EQ(stocks.GetName("cu1109"), "沪铜1109");
        EXPECT_EQ(stocks.inflateError(),
                  "解压流时出现内部错误:\nmore than " + std::to_string(kInflatedDataLimit) + " bytes");
    }
    std::filesystem::remove(file);
    // A FIFO in place of the file must still yield an empty table.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(TStocks(file).size(), 0u);  // returns: nobody writes the FIFO
    std::filesystem::remove(file);
    // /dev/zero reached through a symlink is refused as well, and the last log line says it is not
    // a regular file.
    std::filesystem::create_symlink("/dev/zero", file);
    EXPECT_EQ(TStocks(file).size(), 0u);
    EXPECT_NE(ReadLogLines(folders.logFile()).back().find("not a regular file"), std::string::npos);
    std::filesystem::remove(file);
    // One byte over kDataFileLimit is refused by size, with a log line saying the file is larger
    // than allowed.
    WriteTextFile(file, std::string(kDataFileLimit + 1, 'x'));
    EXPECT_EQ(TStocks(file).size(), 0u);
    EXPECT_NE(ReadLogLines(folders.logFile()).back().find("larger than"), std::string::npos);
}

TEST(StocksTest, TheSharedTableReadsTheProgramFolderOnceAndCreatesAMissingFile) {
    ScopedTestFolders folders;
    const auto dir = folders.programDir();
    // The first StockName call finds no stocks.dat, creates it empty in the program folder and
    // logs that it was not found.
    EXPECT_EQ(StockName("cu1109"), "");
    EXPECT_TRUE(std::filesystem::exists(dir / "stocks.dat"));
    EXPECT_EQ(std::filesystem::file_size(dir / "stocks.dat"), 0u);
    EXPECT_NE(ReadLogLines(folders.logFile()).back().find("stocks.dat not found"), std::string::npos);

    WriteTextFile(dir / "stocks.dat", CompressString(ToGbk("cu1109=沪铜1109\r\n")));
    EXPECT_EQ(StockName("cu1109"), "");  // read once per run
    // Clearing the cached table makes the next StockName read the file written above.
    SetStocksForTesting(nullptr);
    EXPECT_EQ(StockName("cu1109"), "沪铜1109");
}

}  // namespace
}  // namespace lingchuan
