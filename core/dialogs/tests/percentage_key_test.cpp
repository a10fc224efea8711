/*
 * Tests PercentageKeyPasses, which decides whether a keystroke may enter a percentage box. It
 * judges from the box's current text, the key, and whether text is selected. Type replays a string
 * of keys into an empty box with no selection, so each case checks the text that results. The
 * cases show that one digit may come before the point and at most two after it, that only one
 * point is accepted, and that backspace always passes.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/dialogs/key_filters.h"
#include "core/dialogs/percentage_key.h"

namespace lingchuan {
namespace {

// Types `keys` into an empty box the way the rule lets them through.
std::string Type(const std::u32string& keys) {
    std::string text;
    for (char32_t key : keys) {
        // The filter judges the text as it is before the key; a refused key is dropped without a
        // message.
        if (!PercentageKeyPasses(text, key, false)) continue;
        if (key == kBackspaceKey) {
            if (!text.empty()) text.pop_back();
        } else {
            // Every key that passes in these cases is ASCII, so narrowing it to one char keeps it
            // whole.
            text += static_cast<char>(key);
        }
    }
    return text;
}

TEST(PercentageKeyTest, BoxesTakeOneDigitAndAtMostTwoDecimals) {
    const std::pair<std::u32string, std::string> cases[] = {
        {U"12", "1"},     {U"1.255", "1.25"}, {U"5", "5"},     {U"0.5", "0.5"},  {U"2.25", "2.25"},
        {U"1..5", "1.5"}, {U"a1%", "1"},      {U".5", ".5"},   {U"12\b3", "3"},  {U"1.25\b\b7", "1.7"},
        {U"-1", "1"},     {U"1.2.", "1.2"},   {U"\b", ""},
    };
    for (const auto& [keys, expected] : cases) EXPECT_EQ(Type(keys), expected);
}

TEST(PercentageKeyTest, ADigitReplacesASelection) {
    // With a selection the digit replaces the selected text, so it passes even though the box has
    // no room for another digit.
    EXPECT_TRUE(PercentageKeyPasses("1.25", U'7', true));
    EXPECT_TRUE(PercentageKeyPasses("1.25", kBackspaceKey, true));
    EXPECT_FALSE(PercentageKeyPasses("1.25", U'x', true));
    // A point is still refused when the text already has one, even with a selection; a box without
    // a point ("1") takes it.
    EXPECT_FALSE(PercentageKeyPasses("1.25", U'.', true));
    EXPECT_TRUE(PercentageKeyPasses("1", U'.', true));
    // Characters count, not bytes (a pasted full-width digit is one).
    EXPECT_TRUE(PercentageKeyPasses("1.２", U'5', false));
    EXPECT_FALSE(PercentageKeyPasses("1.２3", U'5', false));
}

}  // namespace
}  // namespace lingchuan
