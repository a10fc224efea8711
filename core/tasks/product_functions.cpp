/*
 * Answers the strategy dialogs' product questions from the shared table. Lookups go through
 * GetProducts().Find, so a contract code resolves by its product prefix. Contract lists come from
 * the product's period rule, the installed clock and the year and month helpers at the end.
 */
#include "core/tasks/product_functions.h"

#include "core/text/clock.h"
#include "core/text/number_text.h"

namespace lingchuan {
namespace {

constexpr int kZhengzhou = 3;
constexpr int kFinancial = 4;

}  // namespace

const TKivProduct* GetProduct(std::string_view code) {
    return GetProducts().Find(code);
}

std::string GetProductName(std::string_view code) {
    const TKivProduct* product = GetProduct(code);
    return product ? product->name : std::string();
}

float GetPriceTick(std::string_view code) {
    const TKivProduct* product = GetProduct(code);
    return product ? product->priceTick : 0.0f;
}

std::string FormatTickMultiple(std::string_view code, std::string_view countText) {
    // A fresh installation has no default float count yet; the dialogs still
    // have to open, so an empty count gives an empty text.
    if (code.empty() || countText.empty()) return {};
    const int count = StrictTextToInt(countText);
    // Both factors are widened to double before they are multiplied; a count of 3 with a tick of
    // 0.2 gives "0.60".
    return FormatFixed(static_cast<double>(count) * static_cast<double>(GetPriceTick(code)), 2);
}

std::vector<std::string> ListProducts() {
    std::vector<std::string> list;
    const TKivProducts& products = GetProducts();
    for (size_t i = 0; i < products.Count(); ++i)
        list.push_back(products.Product(i).name + "|" + products.Product(i).code);
    return list;
}

std::vector<std::string> ListContracts(std::string_view productCode, std::string_view productName) {
    const TKivProduct* product = GetProduct(productCode);
    if (!product) return {};
    const int year = CurrentYear();
    const int month = CurrentMonth();
    std::vector<int> months;
    // Month numbers may run past 12, and ContractMonthText moves those into next year. With month
    // 9, period "1" gives 9..20, period "2" gives 10..21, and period "3" gives 10, 12, 14, 16, 18
    // and 20.
    if (product->period == "1") {
        for (int i = 0; i < 12; ++i) months.push_back(month + i);
    } else if (product->period == "2") {
        for (int i = 1; i <= 12; ++i) months.push_back(month + i);
    } else if (product->period == "3") {
        for (int i = 1; i <= 11; i += 2) months.push_back(month + i);
    } else if (product->period == "4") {
        // Rounds up to the last month of the current quarter: month 5 gives (7/3)*3 = 6, so the
        // months are 6, 9, 12 and 15 (March of next year).
        const int quarterEnd = (month + 2) / 3 * 3;
        for (int i = 0; i < 4; ++i) months.push_back(quarterEnd + 3 * i);
    }
    std::vector<std::string> list;
    const std::string prefix = std::string(productName) + "|" + std::string(productCode);
    for (int m : months) list.push_back(prefix + ContractMonthText(year, m, product->market));
    return list;
}

std::string NormalizeContractCode(std::string_view code) {
    std::string result(code);
    const TKivProduct* product = GetProduct(code);
    // The market is found through the code's product prefix; only ASCII lower-case letters change,
    // and other bytes stay as they are.
    if (product && (product->market == kZhengzhou || product->market == kFinancial))
        for (char& c : result)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

int CurrentYear() {
    return GetClock().Now().year;
}

int CurrentMonth() {
    return GetClock().Now().month;
}

std::string ContractMonthText(int year, int month, int market) {
    if (month <= 12) return YearText(year - 2000, market) + PadNumber(month, 2);
    // Month 15 of 2011 gives YearText(12) followed by "03": "1203", or "203" for Zhengzhou.
    return YearText(year - 1999, market) + PadNumber(month - 12, 2);
}

std::string YearText(int yearsSince2000, int market) {
    // Zhengzhou writes one year digit: the year modulo 10 (2011 -> 1,
    // 2026 -> 6, 2030 -> 0).
    if (market == kZhengzhou) return std::to_string(((yearsSince2000 % 10) + 10) % 10);
    return std::to_string(yearsSince2000);
}

std::string PadNumber(int number, int width) {
    std::string text = std::to_string(number);
    // A number longer than width is left as it is and never cut.
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return text;
}

}  // namespace lingchuan
