/*
 * Formats prices with a number of decimals chosen from the first character of the instrument code.
 * Equality and zero tests run through CompareFloat, which compares in long double with a tolerance
 * of 0.0001.
 */
#include "core/text/price_text.h"

#include "core/text/number_text.h"

namespace lingchuan {

std::string FormatPrice(std::string_view code, double price) {
    // "600000" gives 2 decimals, while "cu1109" or an empty code gives 3.
    const bool stockOrIndex = !code.empty() && (code[0] == '0' || code[0] == '3' || code[0] == '6');
    return FormatFixed(price, stockOrIndex ? 2 : 3);
}

std::string FormatPriceOrBlank(std::string_view code, double price) {
    // The price is narrowed to float for the zero test, so any |price| below 0.0001 prints as "".
    if (IsZero(static_cast<float>(price))) return std::string();
    return FormatPrice(code, price);
}

std::string FormatMoney(double value) { return FormatFixed(value, 2); }

int CompareFloat(float a, float b) {
    // Widened first, so the difference itself is exact.
    const long double d = static_cast<long double>(a) - static_cast<long double>(b);
    const long double magnitude = d < 0 ? -d : d;
    // 1.0f and 1.00005f compare equal, while 1.0f and 1.001f give 1 for the larger first argument.
    if (magnitude < 0.0001L) return 0;
    return d > 0 ? 1 : -1;
}

bool IsZero(float x) { return CompareFloat(x, 0.0f) == 0; }

float NonZeroOr(float x, float fallback) { return IsZero(x) ? fallback : x; }

std::string PercentOf(std::string_view baseText, std::string_view percentText) {
    // The empty base returns before the percentage is parsed, so a bad percentage then goes
    // unreported. A blank but non-empty base raises.
    if (baseText.empty()) return std::string();
    const double base = StrictTextToFloat(baseText);
    const double percent = StrictTextToFloat(percentText);
    return FormatMoney(base * (percent / 100));
}

float AddPercent(float base, float percent) {
    // Computed in double, then narrowed: base 200 and percent 5 give 210.
    return static_cast<float>(static_cast<double>(base) + static_cast<double>(base) * percent / 100);
}

}  // namespace lingchuan
