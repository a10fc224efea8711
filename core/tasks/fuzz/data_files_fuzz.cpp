// Fuzzes the loading of the supplied data files. The first byte picks what
// the rest is: 0 the bytes of "products.dat", 1 the bytes of "stocks.dat",
// 2 the inflated text of "stocks.dat" (compressed here, so the line reader
// sees every input and not only valid zlib streams).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/tasks/kiv_products.h"
#include "core/tasks/stocks.h"
#include "core/text/compress.h"
#include "core/text/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lingchuan;
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            try {
                const TKivProducts products = TKivProducts::FromXml(bytes);
                for (size_t i = 0; i < products.Count(); ++i) (void)products.Find(products.Product(i).code);
            } catch (const Error&) {
                // A damaged table is refused with an error; that is the expected outcome.
            }
            break;
        case 1:
            (void)TStocks::FromBytes(bytes).GetName("cu2601");
            break;
        default:
            (void)TStocks::FromBytes(CompressString(bytes)).GetName("cu2601");
            break;
    }
    return 0;
}
