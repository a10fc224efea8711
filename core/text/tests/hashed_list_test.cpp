/*
 * Checks the hashed string list through its free helpers. It covers name and value lookups that
 * ignore case and take the last of equal entries, objects attached to entries, removal by string,
 * and shuffling a vector of strings without losing or adding any.
 */
#include <gtest/gtest.h>

#include "core/text/hashed_list.h"

namespace lingchuan {
namespace {

TEST(HashedListTest, LookupsIgnoreCaseAndFindTheLastOfEqualEntries) {
    HashedStringList list;
    list.Add("Basic-exitPolicy=1");
    list.Add("cu1109=铜1109");
    list.Add("basic-EXITPOLICY=3");
    list.Add("plain");
    // Entries 0 and 2 share the name in different case; the value comes from the later one, index
    // 2.
    EXPECT_EQ(ValueOf(list, "basic-exitpolicy"), "3");
    EXPECT_TRUE(ListHasName(list, "CU1109"));
    EXPECT_FALSE(ListHasName(list, "plain"));  // no "=": no name
    // IndexOf matches the whole entry text, also ignoring case, so "plain" is found at index 3
    // though it has no name.
    EXPECT_EQ(list.IndexOf("PLAIN"), 3);
    EXPECT_EQ(ValueOf(list, "missing"), "");

    // Removing the last of two equal names uncovers the earlier one.
    list.Delete(2);
    EXPECT_EQ(ValueOf(list, "basic-exitPolicy"), "1");
    list.SetText(0, "basic-exitPolicy=2");
    EXPECT_EQ(ValueOf(list, "basic-exitPolicy"), "2");
    // After SetText the old full text no longer matches any entry.
    EXPECT_EQ(list.IndexOf("basic-exitPolicy=1"), -1);
}

TEST(HashedListTest, ObjectsStayWithTheirEntries) {
    HashedStringList list;
    auto price = std::make_shared<float>(3500.2f);
    list.Add("cu1109", price);
    list.Add("al1109");
    EXPECT_EQ(*ObjectOfAs<float>(list, "CU1109"), 3500.2f);
    EXPECT_EQ(ObjectOf(list, "al1109"), nullptr);
    EXPECT_EQ(ObjectOf(list, "zn1109"), nullptr);
    // Removes the entry whose text is "cu1109", which moves al1109 to index 0.
    RemoveString(list, "cu1109");
    RemoveString(list, "zn1109");  // nothing to remove: no effect
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.IndexOf("al1109"), 0);
    EXPECT_EQ(*price, 3500.2f);  // removing does not free what was attached
}

TEST(HashedListTest, ShuffleKeepsTheSameStrings) {
    std::vector<std::string> servers{"a", "b", "c", "d", "e"};
    ShuffleStrings(servers);
    std::sort(servers.begin(), servers.end());
    EXPECT_EQ(servers, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    std::vector<std::string> none;
    ShuffleStrings(none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace lingchuan
