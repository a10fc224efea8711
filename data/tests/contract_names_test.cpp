// The supplied contract-name list names every contract the simulated front
// trades: its built-in table (which its random-walk demo walks), and the
// contracts of its example accounts and price file. Each is named as the
// desk's dialogs name it, the product table's name of its product, then the
// month of the code ("螺纹钢2501"), so the holdings, the grids and the
// dialogs agree. The stock indexes simfront also ticks are no products and
// take no orders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "core/tasks/kiv_products.h"
#include "core/tasks/product_names.h"
#include "core/tasks/stocks.h"
#include "platform/simfront/accounts_file.h"
#include "platform/simfront/instrument_table.h"
#include "platform/simfront/price_file.h"

namespace lingchuan {
namespace {

std::filesystem::path DataDir() {
    const char* dir = std::getenv("LINGCHUAN_DATA_DIR");
    return dir ? dir : "";
}

// The futures contracts simfront knows or is given by its examples.
std::set<std::string> SimfrontContracts() {
    const simfront::InstrumentTable builtIn = simfront::InstrumentTable::BuiltIn();
    std::set<std::string> codes;
    for (const simfront::Instrument& instrument : builtIn.all())
        if (!instrument.isIndex) codes.insert(instrument.code);
    const std::filesystem::path examples = LINGCHUAN_SIMFRONT_EXAMPLES_DIR;
    const simfront::PriceFile prices = simfront::LoadPriceFile(examples / "prices.txt", builtIn);
    for (const simfront::Instrument& instrument : prices.instruments)
        if (!instrument.isIndex) codes.insert(instrument.code);
    for (const simfront::PriceStep& step : prices.steps) codes.insert(step.contract);
    for (const simfront::AccountSeed& account : simfront::LoadAccountsFile(examples / "accounts.txt", builtIn))
        for (const simfront::PositionSeed& position : account.positions) codes.insert(position.contract);
    return codes;
}

TEST(ContractNamesTest, EverySimfrontContractIsNamedAsTheProductTableNamesIt) {
    const TStocks stocks(DataDir() / "stocks.dat");
    const TKivProducts products(DataDir() / "products.dat");
    const std::set<std::string> codes = SimfrontContracts();
    // The demo trades these; the examples add ni2501.
    for (const char* code : {"rb2501", "ag2412", "cu2501", "m2501", "ni2501"}) EXPECT_TRUE(codes.contains(code)) << code;
    for (const std::string& code : codes) {
        const TKivProduct* product = products.Find(code);
        ASSERT_NE(product, nullptr) << code << " belongs to no product of the product table";
        const std::string month = code.substr(ProductPrefix(code).size());
        EXPECT_EQ(stocks.GetName(code), product->name + month) << code;
    }
}

}  // namespace
}  // namespace lingchuan
