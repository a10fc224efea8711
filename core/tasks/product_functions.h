#pragma once
// What the strategy dialogs ask of the product table: a product's name and
// price tick, the product list, a product's contract months, and the letter
// case of a contract code. Each reads the shared table (GetProducts) on first
// use and raises its error when "products.dat" can't be read.
#include <string>
#include <string_view>
#include <vector>

#include "core/tasks/kiv_products.h"

namespace lingchuan {

const TKivProduct* GetProduct(std::string_view code);
// "" when the product is unknown.
std::string GetProductName(std::string_view code);
// 0 when the product is unknown.
float GetPriceTick(std::string_view code);

// count x the product's price tick with two decimals ("0.60"); "" for an
// empty code or an empty count. A count that is no integer raises
// ConversionError.
std::string FormatTickMultiple(std::string_view code, std::string_view countText);

// name "|" code of every product, in file order ("沪铜|cu").
std::vector<std::string> ListProducts();

// name "|" contract code of the product's contract months from this month on,
// by the product's listing rule ("沪铜|cu1109"); empty for an unknown product.
std::vector<std::string> ListContracts(std::string_view productCode, std::string_view productName);

// Zhengzhou (market 3) and financial (market 4) codes in upper case; others,
// and codes of unknown products, unchanged.
std::string NormalizeContractCode(std::string_view code);

// The local year and month (1..12) of the installed clock.
int CurrentYear();
int CurrentMonth();

// The year and month part of a contract code: month numbers above 12 fall in
// the next year ("1109", Zhengzhou "109").
std::string ContractMonthText(int year, int month, int market);
// The year part: the two-digit year, or for Zhengzhou (market 3) its last
// digit.
std::string YearText(int yearsSince2000, int market);
// The number in decimal, with "0" in front up to `width` characters.
std::string PadNumber(int number, int width);

}  // namespace lingchuan
