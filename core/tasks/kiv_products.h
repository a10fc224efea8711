#pragma once
// The product table of the supplied file "products.dat": code, name, market,
// price tick and listing rule of every futures product the dialogs offer.
//
// The file is XML in GBK (as its declaration says): every child element of
// the document element is one product with the attributes "code", "name",
// "market" (an integer) and "period" ("1" to "4"), and a child element
// "priceTick" holding the minimum price step.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/text/hashed_list.h"

namespace lingchuan {

struct TKivProduct {
    std::string code;
    std::string name;
    int market = 0;
    float priceTick = 0;
    std::string period;
};

class TKivProducts {
public:
    // Reads the file. Raises FileError when it can't be read or is no
    // product table, ConversionError when a market or a price tick is no
    // number.
    explicit TKivProducts(std::filesystem::path fileName);
    // A table from the bytes of such a file (no file involved); the same
    // errors.
    static TKivProducts FromXml(std::string_view xml);

    const std::filesystem::path& fileName() const { return fileName_; }
    // The product codes in file order, each with its TKivProduct attached.
    const HashedStringList& items() const { return items_; }
    size_t Count() const { return items_.Count(); }
    const TKivProduct& Product(size_t index) const;

    // The product of a product or contract code: the code itself when it has
    // at most 2 characters, else its prefix (ProductPrefix); compared without
    // regard to case; the last product of that code in the file wins.
    // nullptr when there is none.
    const TKivProduct* Find(std::string_view code) const;

private:
    TKivProducts() = default;
    void LoadFromXml(std::string_view xml);

    std::filesystem::path fileName_;
    HashedStringList items_;
};

// The process-wide table of "products.dat" in the program folder, read on the
// first call. When reading fails, the error is logged and raised, nothing is
// kept, and the next call reads the file again.
const TKivProducts& GetProducts();

// Installs a table in place of the file's (tests); nullptr drops the table so
// that the next GetProducts reads the file again.
void SetProductsForTesting(std::unique_ptr<TKivProducts> products);

}  // namespace lingchuan
