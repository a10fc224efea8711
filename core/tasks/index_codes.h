#pragma once
// The seven stock indexes that the index-watching dialogs offer.
#include <string>
#include <string_view>

namespace lingchuan {

// The index the index-watching dialogs show first.
inline constexpr std::string_view kDefaultIndexName = "上证指数";

// The code of an index name ("沪深300" -> "000300"); "" for other names.
std::string IndexCodeOf(std::string_view name);
// The name of an index code ("1A0001" and "000001" -> "上证指数"); "" otherwise.
std::string IndexNameOf(std::string_view code);

}  // namespace lingchuan
