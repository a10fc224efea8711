// simfront's text inputs: the accounts file, the price file and control-channel
// commands. Faults must come back as SimFrontError or an "ERR" answer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/simfront/accounts_file.h"
#include "platform/simfront/price_file.h"
#include "platform/simfront/sim_front.h"
#include "platform/simfront/simfront_error.h"

using namespace lingchuan::simfront;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const InstrumentTable table = InstrumentTable::BuiltIn();
    static SimFront front([] {
        SimFrontOptions options;
        options.accounts = {{"9999", "000001", "pw", 1000000, {}}};
        options.controlChannel = false;
        options.tradingDay = "20240603";
        return options;
    }());  // never started: commands run on the calling thread
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    try {
        ParseAccounts(text, table);
    } catch (const SimFrontError &) {
        // A refusal is the expected answer to most inputs.
    }
    try {
        ParsePriceFile(text, table);
    } catch (const SimFrontError &) {
        // A refusal is the expected answer to most inputs.
    }
    front.Execute(text);
    return 0;
}
