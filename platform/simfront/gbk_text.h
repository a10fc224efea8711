#pragma once
// The texts simfront puts into CTP structures are GBK; its own sources and
// files are UTF-8.
#include <string>
#include <string_view>

namespace lingchuan::simfront {

// Characters GBK cannot hold become "?".
std::string Utf8ToGbk(std::string_view utf8);
// Bytes that are not GBK become "?".
std::string GbkToUtf8(std::string_view gbk);

}  // namespace lingchuan::simfront
