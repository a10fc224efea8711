/*
 * Tests how the my-contract dialog confirms an entry. ConfirmMyContract adds or edits an entry in
 * both the list from GetMyWatch and a grid, and refuses duplicates and fields the list cannot
 * hold. MyContractAt reads a contract back from a grid row. Each test runs inside
 * ScopedTestFolders, so mywatch.dat is written to a throwaway program folder. Reread drops the
 * held list so that what comes back is what was saved, not what is held in memory. The destructor
 * clears any write fault that a test injected through the free-standing SetWriteFaultForTesting
 * hook, so later tests write normally.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dialogs/my_contract_entry.h"
#include "core/files/file_io.h"
#include "core/testing/test_folders.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

using testing::ScopedTestFolders;

using Rows = std::vector<std::vector<std::string>>;

class MyContractTest : public ::testing::Test {
protected:
    // The grid has a header row (row 0) and four rows in all, which leaves three data rows; a
    // fourth addition therefore has to grow the grid.
    MyContractTest() : grid({"合约代码", "合约名称"}, 4) {}
    // The fault hook is set through a free function rather than on the fixture, so it stays set
    // unless it is cleared here, even when a test ends early on a failed assertion.
    ~MyContractTest() override { SetWriteFaultForTesting({}); }

    // The list's entries as they stand after a restart.
    std::vector<std::string> Reread() {
        // After the reset, the next GetMyWatch builds a fresh list, so the entries show what a
        // restart would see.
        ResetMyWatchForTesting();
        return GetMyWatch().items();
    }
    // The grid's data rows, up to the first free one.
    Rows GridRows() const {
        Rows rows;
        // Starts at row 1 to skip the header and stops at the first row whose code cell is empty,
        // so any rows after a gap are not returned.
        for (int row = 1; row < grid.RowCount() && !grid.Cell(row, 0).empty(); ++row)
            rows.push_back({grid.Cell(row, 0), grid.Cell(row, 1)});
        return rows;
    }
    void Add(const char* code, const char* name) {
        // The empty third argument means no entry was selected, so the call is an addition. The
        // ASSERT only leaves this helper, not the test; the code is streamed so a failure names
        // the addition that was refused.
        ASSERT_TRUE(ConfirmMyContract(GetMyWatch(), grid, "", code, name).done) << code;
    }

    ScopedTestFolders folders;
    GridModel grid;
};

TEST_F(MyContractTest, AddingPutsTheEntryFirstInTheListAndInTheNextFreeRow) {
    Add("ag1212", "白银1212");
    Add("cu1109", "沪铜1109");
    Add("SR109", "");  // a name may stay empty
    // The list puts each new entry first and stores it as "code|name"; an empty name still leaves
    // the trailing bar.
    EXPECT_EQ(Reread(), (std::vector<std::string>{"SR109|", "cu1109|沪铜1109", "ag1212|白银1212"}));
    // Unlike the list, the grid keeps the order of addition, filling rows 1, 2 and 3.
    EXPECT_EQ(GridRows(), (Rows{{"ag1212", "白银1212"}, {"cu1109", "沪铜1109"}, {"SR109", ""}}));

    Add("m1305", "豆粕1305");  // the grid grows past its rows
    // Three data rows are full, so the fourth addition adds a row, taking RowCount from 4 to 5.
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(GridRows().back(), (std::vector<std::string>{"m1305", "豆粕1305"}));
}

TEST_F(MyContractTest, AddingAKnownCodeIsRefusedAndChangesNothing) {
    Add("ag1212", "白银1212");
    // The file's bytes are taken before the refused call so the test can show that a refusal
    // writes nothing.
    const std::string bytes = ReadFileToString(folders.programDir() / "mywatch.dat");
    // The name differs from the stored one; a duplicate is judged by the code alone.
    const DialogOutcome outcome = ConfirmMyContract(GetMyWatch(), grid, "", "ag1212", "沪银");
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, "该合约已经存在！");
    // The focus names the box the dialog should return to, here the code box.
    EXPECT_EQ(outcome.focus, "edit_code");
    EXPECT_EQ(GetMyWatch().items(), std::vector<std::string>{"ag1212|白银1212"});
    EXPECT_EQ(GridRows(), (Rows{{"ag1212", "白银1212"}}));
    EXPECT_EQ(ReadFileToString(folders.programDir() / "mywatch.dat"), bytes);
}

TEST_F(MyContractTest, ChangingTheNameKeepsThePlaceInTheListAndTheRow) {
    Add("ag1212", "白银1212");
    Add("cu1109", "沪铜1109");
    Add("SR109", "白糖109");
    // Row 2 is the second data row. Rows are filled in order of addition, so it holds cu1109.
    const std::optional<MyContract> selected = MyContractAt(grid, 2);
    ASSERT_TRUE(selected);
    EXPECT_EQ(*selected, (MyContract{"cu1109", "沪铜1109"}));

    // Passing the selected code as the original makes this an edit. Keeping the same code is
    // therefore not refused as a duplicate of itself.
    EXPECT_TRUE(ConfirmMyContract(GetMyWatch(), grid, selected->code, "cu1109", "铜").done);
    EXPECT_EQ(Reread(), (std::vector<std::string>{"SR109|白糖109", "cu1109|铜", "ag1212|白银1212"}));
    EXPECT_EQ(GridRows(), (Rows{{"ag1212", "白银1212"}, {"cu1109", "铜"}, {"SR109", "白糖109"}}));
}

TEST_F(MyContractTest, ChangingTheCodeReplacesTheOldEntry) {
    Add("ag1212", "白银1212");
    Add("cu1109", "沪铜1109");
    // Before this call the list is [cu1109, ag1212]. Afterwards the renamed entry comes first in
    // the list, while the grid rewrites it in its own row 1.
    EXPECT_TRUE(ConfirmMyContract(GetMyWatch(), grid, "ag1212", "ag1306", "白银1306").done);
    EXPECT_EQ(Reread(), (std::vector<std::string>{"ag1306|白银1306", "cu1109|沪铜1109"}));
    EXPECT_EQ(GridRows(), (Rows{{"ag1306", "白银1306"}, {"cu1109", "沪铜1109"}}));

    // To a code another entry has: refused, as an addition would be.
    const DialogOutcome outcome = ConfirmMyContract(GetMyWatch(), grid, "ag1306", "cu1109", "x");
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, "该合约已经存在！");
    EXPECT_EQ(GridRows(), (Rows{{"ag1306", "白银1306"}, {"cu1109", "沪铜1109"}}));
}

TEST_F(MyContractTest, FieldsThatTheListCannotHoldAreRefused) {
    struct Case {
        const char* code;
        const char* name;
        const char* message;
        const char* box;
    };
    // Each case gives the message expected and the box that gets focus. Codes made only of spaces
    // count as empty; separators and line breaks are refused in either field; the last case's name
    // holds characters the list cannot save.
    const Case cases[] = {
        {"", "白银", "合约代码必须填写！", "edit_code"},
        {"  ", "白银", "合约代码必须填写！", "edit_code"},
        {"ag|1212", "白银", "合约代码不能包含“,”“;”“:”“|”“=”或换行！", "edit_code"},
        {"ag1212", "白银\r\ncu1109|铜", "合约名称不能包含“,”“;”“:”“|”“=”或换行！", "edit_stname"},
        {"ag1212", "\xF0\x9F\x98\x80", "合约名称含有无法保存的字符！", "edit_stname"},
    };
    for (const Case& c : cases) {
        const DialogOutcome outcome = ConfirmMyContract(GetMyWatch(), grid, "", c.code, c.name);
        EXPECT_FALSE(outcome.done) << c.message;
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.focus, c.box);
    }
    // No refused case may leave anything in the list or the grid.
    EXPECT_TRUE(GetMyWatch().items().empty());
    EXPECT_TRUE(GridRows().empty());
}

TEST_F(MyContractTest, OnlyADataRowWithACodeHoldsAContract) {
    Add("ag1212", "白银1212");
    EXPECT_EQ(MyContractAt(grid, 1), (MyContract{"ag1212", "白银1212"}));
    // Row 0 is the header, so no contract is found there even though its cells hold text.
    EXPECT_FALSE(MyContractAt(grid, 0));  // the header
    EXPECT_FALSE(MyContractAt(grid, 2));  // a free row
    // A row past the end gives an empty optional instead of failing.
    EXPECT_FALSE(MyContractAt(grid, 9));  // outside the grid
}

TEST_F(MyContractTest, AFailedWriteKeepsTheEntryForTheRunAndSaysSo) {
    // Every write attempt throws FileError for as long as this hook is set.
    SetWriteFaultForTesting([](const std::filesystem::path&) { throw FileError("disk full"); });
    const DialogOutcome outcome = ConfirmMyContract(GetMyWatch(), grid, "", "ag1212", "白银1212");
    // The hook is cleared at once so the checks below do not trigger it.
    SetWriteFaultForTesting({});
    // The failed save still counts as done: the entry is kept for this run and the message reports
    // the failure.
    EXPECT_TRUE(outcome.done);
    // rfind from position 0 returning 0 means the message starts with this prefix; the text after
    // the prefix is not fixed.
    EXPECT_EQ(outcome.message.rfind("我的合约保存失败：", 0), 0u) << outcome.message;
    EXPECT_EQ(GetMyWatch().items(), std::vector<std::string>{"ag1212|白银1212"});
    EXPECT_EQ(GridRows(), (Rows{{"ag1212", "白银1212"}}));
}

}  // namespace
}  // namespace lingchuan
