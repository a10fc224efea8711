// The supplied data files as the build wrote them: the desk must be able to
// read them, and the contracts they name must belong to known products.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/dialogs/statement.h"
#include "core/files/file_io.h"
#include "core/files/install_keys.h"
#include "core/tasks/kiv_products.h"
#include "core/tasks/product_names.h"
#include "core/tasks/stock_server.h"
#include "core/tasks/stocks.h"
#include "core/testing/test_folders.h"
#include "core/text/cipher_text.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

// When LINGCHUAN_DATA_DIR is unset, the path is empty, so each file below is looked up relative to
// the working directory.
std::filesystem::path DataDir() {
    const char* dir = std::getenv("LINGCHUAN_DATA_DIR");
    return dir ? dir : "";
}

TEST(SuppliedDataFilesTest, ProductTableIsGbkXmlWithTheExchangesProducts) {
    const std::string bytes = ReadFileToString(DataDir() / "products.dat");
    // rfind with position 0 returns 0 only when the raw bytes begin with this XML declaration.
    // This checks the header before any parsing.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"GBK\"?>", 0), 0u);
    const TKivProducts products(DataDir() / "products.dat");
    struct Expected {
        const char* code;
        const char* name;
        int market;
        float tick;
    };
    // Each sample code must resolve to its product with the expected name, market number and price
    // tick. EXPECT_FLOAT_EQ allows for ticks such as 0.02 or 0.2 that a float cannot hold exactly.
    for (const Expected& e : {Expected{"cu2601", "沪铜", 1, 10}, Expected{"m2605", "豆粕", 2, 1},
                              Expected{"SR601", "白糖", 3, 1}, Expected{"IF2601", "沪深300股指", 4, 0.2f},
                              Expected{"au2606", "沪金", 1, 0.02f}, Expected{"sc2601", "原油", 5, 0.1f}}) {
        const TKivProduct* product = products.Find(e.code);
        ASSERT_NE(product, nullptr) << e.code;
        EXPECT_EQ(product->name, e.name);
        EXPECT_EQ(product->market, e.market);
        EXPECT_FLOAT_EQ(product->priceTick, e.tick);
        EXPECT_TRUE(product->period >= "1" && product->period <= "4") << e.code;
    }
}

TEST(SuppliedDataFilesTest, ContractNamesBelongToKnownProducts) {
    const TStocks stocks(DataDir() / "stocks.dat");
    const TKivProducts products(DataDir() / "products.dat");
    // Contract names are the product name followed by the code's month part. For example, SR601
    // gives "白糖" + "601" and IF2612 gives "沪深300股指" + "2612".
    EXPECT_GT(stocks.size(), 1000u);
    EXPECT_EQ(stocks.GetName("cu2601"), "沪铜2601");
    EXPECT_EQ(stocks.GetName("SR601"), "白糖601");
    EXPECT_EQ(stocks.GetName("IF2612"), "沪深300股指2612");
    for (const char* code : {"cu2601", "al2601", "zn2601", "rb2601", "au2612", "ag2612", "ru2609", "m2609",
                             "y2609", "c2609", "SR609", "CF609", "TA609", "IF2609", "IC2609", "IH2609"}) {
        EXPECT_NE(stocks.GetName(code), "") << code;
        EXPECT_NE(products.Find(code), nullptr) << code;
    }
}

TEST(SuppliedDataFilesTest, QuoteServerListHoldsTheLoopbackServer) {
    // ReadStatementText takes no path, so the disclaimer is copied into the scoped program folder
    // before it is read.
    testing::ScopedTestFolders folders;
    const TStockServer list(DataDir() / "stockhq.dat");
    ASSERT_TRUE(list.servers().has_value());
    EXPECT_EQ(*list.servers(), std::vector<std::string>{"127.0.0.1:7709"});
}

TEST(SuppliedDataFilesTest, DisclaimerIsGbkTextWithWindowsLineEndsAsTheDeskReadsIt) {
    testing::ScopedTestFolders folders;
    std::filesystem::copy_file(DataDir() / "免责声明.txt", folders.programDir() / "免责声明.txt");
    const StatementText statement = ReadStatementText();
    EXPECT_EQ(statement.error, "");
    // The decoded text keeps the file's CR LF line ends, starting right after its title.
    EXPECT_EQ(statement.text.rfind("免责声明\r\n", 0), 0u);
    EXPECT_NE(statement.text.find("“不同意”将退出本软件"), std::string::npos);
    EXPECT_EQ(statement.text.find("\xEF\xBF\xBD"), std::string::npos);  // no undecodable byte
    const std::string bytes = ReadFileToString(DataDir() / "免责声明.txt");
    // Decoding the raw bytes directly must give exactly the text the desk's reader produced.
    EXPECT_EQ(FromGbk(bytes), statement.text);
    // Every LF in the raw file must have a CR just before it, which means the file uses Windows
    // line ends throughout.
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        EXPECT_EQ(bytes[at - 1], '\r');
}

}  // namespace
}  // namespace lingchuan
