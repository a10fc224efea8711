// The order hot keys: Ctrl+F11 fires every active quick-buy task, Ctrl+F12
// every active quick-sale task, while the trade client is logged in. What
// is refused (no trade login, no newest price) says so in the status bar's
// note, which stays until the trader's next action.
#include <string>
#include <vector>

#include "core/files/logger.h"
#include "core/session/desk_session.h"

namespace lingchuan {

void DeskSession::OnHotKey(unsigned modifiers, unsigned key) {
    if (modifiers != kModControl || (key != kVkF11 && key != kVkF12)) return;
    const bool buy = key == kVkF11;
    if (closing_ || closePending_) return;
    const std::string refused = std::string(buy ? "快速买入" : "快速卖出") + "未下单：";
    if (!engine_ || tradeState_ != kStateLoggedIn) {
        WriteLog(std::string("hot key ") + (buy ? "Ctrl+F11" : "Ctrl+F12") + " ignored: trade not logged in");
        ShowStatusNote(refused + "交易未连接！");
        return;
    }
    // A reconnect inside the walk's waits makes a new engine; the walk keeps its own.
    const std::shared_ptr<TQelTransactionExecute> engine = engine_;
    // The quick tasks whose contract had no newest price: the walk passed
    // them by (it never orders at the float difference alone).
    const std::vector<std::string> unquoted = buy ? engine->FireAllQuickBuys() : engine->FireAllQuickSales();
    if (unquoted.empty() || closing_) return;
    std::string codes;
    for (const std::string& code : unquoted) codes += (codes.empty() ? "" : "、") + code;
    ShowStatusNote(refused + codes + "无最新行情！");
}

void DeskSession::ShowStatusNote(const std::string& note) {
    view_.SetStatusNote(note);
    statusNoteShown_ = true;
}

void DeskSession::TraderActs() {
    if (!statusNoteShown_) return;
    view_.SetStatusNote({});
    statusNoteShown_ = false;
}

}  // namespace lingchuan
