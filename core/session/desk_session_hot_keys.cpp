// The order hot keys: Ctrl+F11 fires every active quick-buy task, Ctrl+F12
// every active quick-sale task, while the trade client is logged in.
#include "core/files/logger.h"
#include "core/session/desk_session.h"

namespace lingchuan {

void DeskSession::OnHotKey(unsigned modifiers, unsigned key) {
    if (modifiers != kModControl || (key != kVkF11 && key != kVkF12)) return;
    const bool buy = key == kVkF11;
    if (closing_ || closePending_) return;
    if (!engine_ || tradeState_ != kStateLoggedIn) {
        WriteLog(std::string("hot key ") + (buy ? "Ctrl+F11" : "Ctrl+F12") + " ignored: trade not logged in");
        return;
    }
    // A reconnect inside the walk's waits makes a new engine; the walk keeps its own.
    const std::shared_ptr<TQelTransactionExecute> engine = engine_;
    if (buy) {
        engine->FireAllQuickBuys();
    } else {
        engine->FireAllQuickSales();
    }
}

}  // namespace lingchuan
