// simfront: the simulated broker front, started by hand or by scripts.
//
//   simfront --accounts FILE [--prices FILE] [--seed N] [--trade-port N] [--md-port N]
//            [--control-port N] [--tick-ms N] [--heartbeat-ms N] [--max-order-ref TEXT]
//            [--trading-day yyyymmdd]
//
// Prints the three addresses, one a line, then serves until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/simfront/accounts_file.h"
#include "platform/simfront/price_file.h"
#include "platform/simfront/sim_front.h"
#include "platform/simfront/simfront_error.h"
#include "platform/simfront/text_lines.h"

namespace {

using namespace lingchuan::simfront;

// Printed to stdout for --help, and to stderr after any SimFrontError from Run.
constexpr const char *kUsage =
    "usage: simfront --accounts FILE [--prices FILE] [--seed N] [--trade-port N] [--md-port N]\n"
    "                [--control-port N] [--tick-ms N] [--heartbeat-ms N] [--max-order-ref TEXT]\n"
    "                [--trading-day yyyymmdd]\n"
    "Without --prices the contracts in play walk at random (seed 1 unless --seed is given).\n";

// ParseInt's value is range-checked before narrowing, so 70000 is refused instead of wrapping to
// 4464; 0 passes and lets the listener pick a free port.
std::uint16_t ParsePortOption(std::string_view text, const char *name) {
    const int value = ParseInt(text, name, "port");
    if (value < 0 || value > 65535) throw SimFrontError(std::string(name) + ": port out of range");
    return static_cast<std::uint16_t>(value);
}

int Run(int argc, char **argv) {
    SimFrontOptions options;
    std::string accountsPath;
    std::string pricesPath;
    std::optional<std::uint32_t> seed;
    // Options are read as name/value pairs. --help and -h are matched before the value check, so
    // they work as the last argument too.
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--help" || name == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // An option at the end of argv with no value is an error rather than a read past the
        // array.
        if (i + 1 >= argc) throw SimFrontError(std::string(name) + " needs a value");
        const std::string_view value = argv[++i];
        if (name == "--accounts") accountsPath = value;
        else if (name == "--prices") pricesPath = value;
        else if (name == "--seed") seed = static_cast<std::uint32_t>(ParseInt(value, "--seed", "seed"));
        else if (name == "--trade-port") options.tradePort = ParsePortOption(value, "--trade-port");
        else if (name == "--md-port") options.mdPort = ParsePortOption(value, "--md-port");
        else if (name == "--control-port") options.controlPort = ParsePortOption(value, "--control-port");
        else if (name == "--tick-ms") options.tickInterval = std::chrono::milliseconds(ParseInt(value, "--tick-ms", "milliseconds"));
        else if (name == "--heartbeat-ms") options.heartbeatInterval = std::chrono::milliseconds(ParseInt(value, "--heartbeat-ms", "milliseconds"));
        else if (name == "--max-order-ref") options.maxOrderRef = std::string(value);
        else if (name == "--trading-day") options.tradingDay = value;
        else throw SimFrontError("unknown option " + std::string(name));
    }
    // --accounts is the only option that must be given; every other option keeps its
    // SimFrontOptions default.
    if (accountsPath.empty()) throw SimFrontError("--accounts FILE is required");

    const InstrumentTable builtIn = InstrumentTable::BuiltIn();
    // A price file supplies both extra contracts and the replayed path. Without one, both stay
    // empty.
    if (!pricesPath.empty()) {
        PriceFile prices = LoadPriceFile(pricesPath, builtIn);
        options.instruments = std::move(prices.instruments);
        options.pricePath = std::move(prices.steps);
    }
    // Accounts are checked against the built-in contracts plus the price file's contracts, so
    // positions may name contracts that only the file declares.
    options.accounts = LoadAccountsFile(accountsPath, BuildInstrumentTable(options.instruments));
    options.randomSeed = seed;
    // With neither a seed nor a price file, the walk uses seed 1 so runs repeat. With a price file
    // and no seed, the path is replayed and no random walk follows it.
    if (!seed && pricesPath.empty()) options.randomSeed = 1;

    // Block the stop signals before any thread starts, then wait for one here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The mask is set before SimFront starts its thread, which inherits it. SIGINT and SIGTERM
    // then stay pending for the sigwait below instead of reaching the server thread.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    SimFront front(std::move(options));
    front.Start();
    // The addresses are flushed before blocking, so a script reading a pipe sees all three lines
    // at once.
    std::printf("trade %s\nmd %s\ncontrol 127.0.0.1:%u\n", front.tradeFront().c_str(), front.mdFront().c_str(),
                static_cast<unsigned>(front.controlPort()));
    std::fflush(stdout);

    int received = 0;
    // Returns once either blocked signal arrives. The two signals are handled the same way.
    sigwait(&stopSignals, &received);
    front.Stop();
    return 0;
}

}  // namespace

// Exit 2 with the usage for a bad option or file (SimFrontError), 1 for any other exception, and 0
// after a normal stop or --help.
int main(int argc, char **argv) {
    try {
        return Run(argc, argv);
    } catch (const SimFrontError &error) {
        std::fprintf(stderr, "simfront: %s\n", error.what());
        std::fputs(kUsage, stderr);
        return 2;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "simfront: %s\n", error.what());
        return 1;
    }
}
