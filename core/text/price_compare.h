#pragma once
// The tolerant price comparisons of the trigger rules. Two prices closer than
// 0.0001 are equal (CompareFloat), so "above" means at least 0.0001 higher
// and "at or above" means not below. A Heading names a way the price can
// travel (up or down), so a rule written once for one heading serves its
// mirror image too: a low buy is a high sale looked at upside down.
#include <string_view>

#include "core/text/price_text.h"

namespace lingchuan {

inline bool IsAbove(float x, float level) { return CompareFloat(x, level) > 0; }
inline bool IsBelow(float x, float level) { return CompareFloat(x, level) < 0; }
inline bool IsAtOrAbove(float x, float level) { return CompareFloat(x, level) >= 0; }
inline bool IsAtOrBelow(float x, float level) { return CompareFloat(x, level) <= 0; }

class Heading {
public:
    static constexpr Heading Up() { return Heading(1); }
    static constexpr Heading Down() { return Heading(-1); }

    constexpr Heading Reverse() const { return Heading(-sign_); }
    constexpr bool IsUp() const { return sign_ > 0; }

    // x lies beyond the level in this heading, by at least the tolerance
    // (up: x above level; down: x below level).
    bool Past(float x, float level) const { return CompareFloat(x, level) * sign_ > 0; }
    // x reached the level or went beyond it (up: at or above; down: at or below).
    bool AtOrPast(float x, float level) const { return CompareFloat(x, level) * sign_ >= 0; }
    // x has not reached the level (up: below; down: above).
    bool Short(float x, float level) const { return !AtOrPast(x, level); }

    // The level moved by `distance` in this heading.
    constexpr float Step(float level, float distance) const { return level + static_cast<float>(sign_) * distance; }
    // Of two prices, the one further in this heading, compared exactly
    // (up: the larger; down: the smaller).
    constexpr float Further(float a, float b) const { return sign_ > 0 ? (a > b ? a : b) : (a < b ? a : b); }

private:
    constexpr explicit Heading(int sign) : sign_(sign) {}
    int sign_;
};

// The crossing and stepping direction of a task: "向上" is up, any other text down.
inline Heading HeadingOf(std::string_view direction) {
    return direction == "向上" ? Heading::Up() : Heading::Down();
}

}  // namespace lingchuan
