/*
 * Holds a fixed table from prefix to name that ProductName searches in order. It also takes the
 * prefix off a code, so that ProductLabel can pair that name with the prefix for the product
 * combo.
 */
#include "core/tasks/product_names.h"

#include <cctype>
#include <utility>

namespace lingchuan {
namespace {

constexpr std::pair<std::string_view, std::string_view> kProductNames[] = {
    {"al", "沪铝"}, {"au", "沪金"}, {"cu", "沪铜"}, {"fu", "燃油"}, {"pb", "沪铅"},
    {"rb", "螺纹"}, {"ru", "橡胶"}, {"wr", "线材"}, {"zn", "沪锌"}, {"a", "豆一"},
    {"b", "豆二"},  {"c", "玉米"},  {"l", "乙烯"},  {"m", "豆粕"},  {"p", "棕榈"},
    {"v", "PVC"},   {"y", "豆油"},  {"cf", "郑棉"}, {"er", "籼稻"}, {"ro", "油菜籽"},
    {"sr", "白糖"}, {"ta", "PTA"},  {"ws", "强麦"}, {"wt", "硬麦"}, {"if", "股指期货"},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string TQelSysParam::ProductName(std::string_view prefix) const {
    for (const auto& [key, name] : kProductNames)
        if (SameIgnoringCase(key, prefix)) return std::string(name);
    return {};
}

const TQelSysParam& GetSysParam() {
    // A function-local static: it is built once, on the first call, and its initialisation is
    // thread-safe.
    static const TQelSysParam param;
    return param;
}

std::string ProductPrefix(std::string_view code) {
    size_t end = 0;
    while (end < code.size() && !(code[end] >= '0' && code[end] <= '9')) ++end;
    return std::string(code.substr(0, end));
}

std::string ProductLabel(std::string_view code) {
    // Every code shape goes through the prefix, so a three-digit Zhengzhou
    // code such as SR109 gets "SR" and not "SR1".
    const std::string prefix = ProductPrefix(code);
    // An unknown prefix still gives "|" and the prefix, with an empty name in front.
    return GetSysParam().ProductName(prefix) + "|" + prefix;
}

}  // namespace lingchuan
