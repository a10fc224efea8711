#pragma once
// The built-in names of the older futures products, and the product part of
// a contract code. The main window uses ProductLabel to pick the product
// entry of a stored task.
#include <string>
#include <string_view>

namespace lingchuan {

// The built-in product-name table: product prefix to Chinese name, keys
// compared without regard to case.
class TQelSysParam {
public:
    // The name of the product prefix, "" when the table has none.
    std::string ProductName(std::string_view prefix) const;
};

// The process-wide table.
const TQelSysParam& GetSysParam();

// The characters before the first decimal digit; the whole code when it holds
// no digit ("cu1109" -> "cu", "SR109" -> "SR", "cu" -> "cu").
std::string ProductPrefix(std::string_view code);

// The product combo entry of a contract code: the built-in name of its
// prefix ("" when unknown), "|" and the prefix ("沪铜|cu").
std::string ProductLabel(std::string_view code);

}  // namespace lingchuan
