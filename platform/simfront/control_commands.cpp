// The control channel of simfront: one command a line, one answer each.
//
//   price <contract> <last> [<bid>|- <ask>|-]   set prices (fills what they cross, sends the tick)
//   drop trade|md|all                          close every connection of the port
//   heartbeat on|off [trade|md|all]            send or stop the heartbeats
//   refuse-next [<error id> [<message>]]       refuse the next order request
//   orders                                     the order requests received, then "OK <count>"
//   tick                                       one market tick now
//   status                                     connection and login counts
//   help                                       this list
//
// Answers: "OK ..." or "ERR <reason>".
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/simfront/front_server.h"
#include "platform/simfront/simfront_error.h"
#include "platform/simfront/text_lines.h"

namespace lingchuan::simfront {
namespace {

// The longest unterminated tail a control peer may hold in its buffer before it gets an error and
// is closed.
constexpr std::size_t kMaxLine = 4096;

const char *kHelp =
    "OK commands: price <contract> <last> [<bid>|- <ask>|-]; drop trade|md|all; heartbeat on|off [trade|md|all]; "
    "refuse-next [<error id> [<message>]]; orders; tick; status; help\n";

// Maps the port word of drop and heartbeat. On any other word it returns false and leaves `port`
// as it was.
bool ParsePort(std::string_view text, FrontPort &port) {
    if (text == "trade") port = FrontPort::kTrade;
    else if (text == "md") port = FrontPort::kMarketData;
    else if (text == "all") port = FrontPort::kBoth;
    else return false;
    return true;
}

std::string FormatPrice(double price) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", price);
    return text;
}

}  // namespace

// Only the first line of `command` is run. The parse helpers throw SimFrontError on bad numbers,
// and the catch below turns that into an "ERR" answer for the peer.
std::string FrontServer::Execute(std::string_view command) {
    const std::vector<TextLine> lines = SplitTextLines(command);
    if (lines.empty()) return "ERR empty command\n";
    const auto &f = lines.front().fields;
    const std::string_view verb = f[0];
    try {
        if (verb == "price") {
            // Three fields set only the last price. Five fields also set both book sides, each
            // given as a price or "-".
            if (f.size() != 3 && f.size() != 5) return "ERR usage: price <contract> <last> [<bid>|- <ask>|-]\n";
            PriceStep step;
            step.contract = f[1];
            step.last = ParseDouble(f[2], "price", "last price");
            if (step.last <= 0) return "ERR last price must be above 0\n";
            if (f.size() == 5) {
                step.bid = ParseBookSide(f[3], "price", "bid");
                step.ask = ParseBookSide(f[4], "price", "ask");
            }
            // SetPrice returns false when the contract is not known.
            return SetPrice(step) ? "OK\n" : "ERR unknown contract " + step.contract + "\n";
        }
        if (verb == "drop") {
            FrontPort port;
            if (f.size() != 2 || !ParsePort(f[1], port)) return "ERR usage: drop trade|md|all\n";
            return "OK " + std::to_string(Drop(port)) + " dropped\n";
        }
        if (verb == "heartbeat") {
            FrontPort port = FrontPort::kBoth;
            // Without a third word the heartbeat change applies to both ports, because `port`
            // starts as kBoth.
            if (f.size() < 2 || f.size() > 3 || (f[1] != "on" && f[1] != "off") ||
                (f.size() == 3 && !ParsePort(f[2], port))) {
                return "ERR usage: heartbeat on|off [trade|md|all]\n";
            }
            SetHeartbeats(port, f[1] == "on");
            return "OK\n";
        }
        if (verb == "refuse-next") {
            // With no arguments the refusal carries the error id and text of kRefusedByControl.
            int errorId = kRefusedByControl.id;
            std::string message = kRefusedByControl.text;
            if (f.size() >= 2) errorId = ParseInt(f[1], "refuse-next", "error id");
            if (f.size() >= 3) {
                // The message is the rest of the line, blanks included.
                const auto start = f[2].data() - command.data();
                message = std::string(command.substr(static_cast<std::size_t>(start)));
                while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
            }
            RefuseNextOrder(errorId, message);
            return "OK\n";
        }
        if (verb == "orders") {
            std::ostringstream out;
            const auto orders = ReceivedOrders();
            for (std::size_t i = 0; i < orders.size(); ++i) {
                const ReceivedOrder &o = orders[i];
                // Entries are numbered from 1. A direction or offset of 0 prints as an empty
                // value.
                out << "order " << i + 1 << " time=" << o.wallTime << " since_start_ms=" << o.sinceStartMs
                    << " broker=" << o.broker << " investor=" << o.investor << " contract=" << o.contract
                    << " direction=" << (o.direction ? std::string(1, o.direction) : "") << " offset="
                    << (o.offset ? std::string(1, o.offset) : "") << " price=" << FormatPrice(o.price)
                    << " volume=" << o.volume << " ref=" << o.orderRef << " outcome=" << o.outcome;
                if (o.outcome == "refused") out << " error=" << o.errorId;
                out << "\n";
            }
            // The count line comes last, so a reader knows the listing has ended.
            out << "OK " << orders.size() << "\n";
            return out.str();
        }
        if (verb == "tick") {
            Tick();
            return "OK\n";
        }
        if (verb == "status") {
            const FrontCounts c = Counts();
            return "OK trade=" + std::to_string(c.tradeConnections) + " md=" + std::to_string(c.mdConnections) +
                   " trade_logged_in=" + std::to_string(c.tradeLoggedIn) + " md_logged_in=" +
                   std::to_string(c.mdLoggedIn) + " subscriptions=" + std::to_string(c.subscriptions) + "\n";
        }
        if (verb == "help") return kHelp;
    } catch (const SimFrontError &error) {
        return std::string("ERR ") + error.what() + "\n";
    }
    return "ERR unknown command " + std::string(verb) + "\n";
}

// Bytes can arrive split at any point, so they collect in the peer's lineBuffer and only complete
// newline-terminated lines are run. Each such line gets exactly one written answer.
void FrontServer::OnControlBytes(Peer &peer, const char *data, std::size_t size) {
    peer.lineBuffer.append(data, size);
    std::size_t start = 0;
    for (;;) {
        const auto end = peer.lineBuffer.find('\n', start);
        if (end == std::string::npos) break;
        const std::string line = peer.lineBuffer.substr(start, end - start);
        start = end + 1;
        // Lines made only of blanks, tabs or carriage returns are skipped without an answer.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        peer.Write(Execute(line));
        // If a command started closing this peer, the remaining buffered lines are left unrun.
        if (peer.closing) return;
    }
    // The lines already run are removed in one erase, keeping only the unterminated tail.
    peer.lineBuffer.erase(0, start);
    // Only the tail is measured, so many short complete lines are fine. A tail over 4096 bytes
    // without a newline gets one error, is flushed, and the peer is closed.
    if (peer.lineBuffer.size() > kMaxLine) {
        peer.Write("ERR line too long\n");
        peer.Flush();
        peer.Close();
    }
}

}  // namespace lingchuan::simfront
