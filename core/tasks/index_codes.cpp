/*
 * Maps index names to codes and back through one fixed table searched in order; no match gives the
 * empty string.
 */
#include "core/tasks/index_codes.h"

namespace lingchuan {
namespace {

struct IndexEntry {
    std::string_view name;
    std::string_view code;
};

constexpr IndexEntry kIndexes[] = {
    {"上证指数", "000001"}, {"深证成指", "399001"}, {"中小板指", "399005"}, {"创业板指", "399006"},
    {"沪深300", "000300"},  {"上证50", "000016"},   {"上证380", "000009"},
};

}  // namespace

std::string IndexCodeOf(std::string_view name) {
    for (const auto& index : kIndexes)
        if (index.name == name) return std::string(index.code);
    return std::string();
}

std::string IndexNameOf(std::string_view code) {
    // Only this direction accepts this extra code, so IndexCodeOf gives the table's own code for
    // that name.
    if (code == "1A0001") return std::string(kIndexes[0].name);
    for (const auto& index : kIndexes)
        if (index.code == code) return std::string(index.name);
    return std::string();
}

}  // namespace lingchuan
