#pragma once
// Price text and the tolerant comparison of prices. Prices travel as 4-byte
// floats; two prices closer than 0.0001 are equal.
#include <string>
#include <string_view>

namespace lingchuan {

// The price with two decimals for codes that begin with "0", "3" or "6"
// (stock and index codes), else with three decimals; the point is ".".
std::string FormatPrice(std::string_view code, double price);
// "" when the price is zero (IsZero), else FormatPrice.
std::string FormatPriceOrBlank(std::string_view code, double price);
// The value with two decimals.
std::string FormatMoney(double value);

// 0 when |a - b| < 0.0001, else 1 when a > b and -1 when a < b.
int CompareFloat(float a, float b);
bool IsZero(float x);
// x, or `fallback` when x is zero.
float NonZeroOr(float x, float fallback);

// base × percent / 100 as money text, both texts parsed strictly as numbers
// (raises ConversionError, also for a blank percentage); "" when the base
// text is empty.
std::string PercentOf(std::string_view baseText, std::string_view percentText);
// base + base × percent / 100.
float AddPercent(float base, float percent);

}  // namespace lingchuan
