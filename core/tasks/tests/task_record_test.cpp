/*
 * Checks the strategy name table and the defaults of a newly made task record. The table returned
 * by StrategyNames is expected to hold twenty-three "code=name" entries in rising code order.
 * StrategyName maps codes outside the table to an empty name, including zero, negatives and the
 * gap at 23. A default record has an empty id, kind 0 and active status, with no conditions or
 * items.
 */
#include <gtest/gtest.h>

#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_record.h"

namespace lingchuan {
namespace {

TEST(StrategyKindsTest, NamesOfKnownAndUnknownCodes) {
    InitStrategyNames();
    const struct {
        int kind;
        const char* name;
    } cases[] = {{10, "跟踪买入"}, {12, "紧盯大盘"}, {22, "紧急清仓"}, {32, "止盈止损"}, {61, "条件卖出"},
                 {81, "预警卖出"}, {91, "分步卖出"}, {101, "紧盯卖出"}, {0, ""},        {23, ""},
                 {-10, ""},       {1000, ""}};
    for (const auto& c : cases) EXPECT_EQ(StrategyName(c.kind), c.name) << c.kind;
}

TEST(StrategyKindsTest, TableHoldsTheTwentyThreeKindsInCodeOrder) {
    const HashedStringList& table = StrategyNames();
    ASSERT_EQ(table.Count(), 23u);
    EXPECT_EQ(table[0], "10=跟踪买入");
    EXPECT_EQ(table[22], "101=紧盯卖出");
    // Starting from zero also requires the first code to be positive.
    int previous = 0;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const int code = std::stoi(table.Name(i));
        EXPECT_GT(code, previous);
        previous = code;
    }
}

TEST(TaskRecordTest, NewRecordIsEmptyAndActive) {
    const TQelData task;
    EXPECT_TRUE(task.id.empty());
    EXPECT_EQ(task.kind, 0);
    EXPECT_EQ(task.status, kStatusActive);
    EXPECT_EQ(task.buyPrice, 0.0f);
    EXPECT_EQ(task.orderPrice, 0.0f);
    EXPECT_FALSE(task.armed);
    EXPECT_TRUE(task.conditions.empty());
    EXPECT_TRUE(task.items.empty());
}

}  // namespace
}  // namespace lingchuan
