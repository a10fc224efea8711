#pragma once
// The transaction engine: where a fired task becomes an order. It sends buys
// and sales at least 3000 ms apart, completes a fired task (status, order
// price, the move to the submitted grid and store, the beep), expires timed
// tasks into the cancelled grid and store, fires quick tasks on their hot
// keys, and is the context the trigger rules act through.
//
// The main window makes a new engine at every connect and hands it the run's
// objects (EngineLinks); the previous engine is no longer used. Everything
// runs on the main thread. The waits (the order spacing, the pauses after a
// quick order) run the message pump, so a hot key, a dialog, a cancel or a
// reconnect can run inside them: the engine is held by shared ownership, and
// after every wait a task is checked again before its order goes out; an
// order priced on a quote also checks that market data stayed logged in.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/broker/ordlink_client.h"
#include "core/engine/trigger_context.h"

namespace lingchuan {

class AlertList;
class Beeper;
class GridModel;
class PageModel;
class SendJournal;
struct JournalNote;
class TCTPProxy;
class TSysConfig;
class TTransRecord;
using TaskList = std::vector<TQelDataPtr>;

// The run's objects the engine works on; none is owned, a missing one is
// skipped where the engine can do without it.
struct EngineLinks {
    const TSysConfig* config = nullptr;  // "basic-audioPrompt"
    TOrdlinkClient* trade = nullptr;
    TCTPProxy* proxy = nullptr;
    GridModel* monitorGrid = nullptr;
    GridModel* submitGrid = nullptr;
    GridModel* cancelGrid = nullptr;
    PageModel* detailPages = nullptr;
    TaskList* tasks = nullptr;  // the session task list
    TTransRecord* monitorStore = nullptr;
    TTransRecord* transStore = nullptr;
    TTransRecord* cancelStore = nullptr;
    Beeper* beeper = nullptr;     // no sound when null
    AlertList* alerts = nullptr;  // the installed alert list when null
    SendJournal* journal = nullptr;  // notes a task while its order goes out; none in some tests
};

// What the price cell of a task's monitoring row says after its price: the
// task fired but its order could not go out (the send journal cannot be
// written).
inline constexpr std::string_view kUnsentMark = " 未下单";

// What an order's price rests on. After a spacing wait, an order priced on
// a quote (or fired by one) goes out only when market data stayed logged in
// through the whole wait: after a drop, even one followed by a new login,
// its quote may be from before the outage. A price the trader entered rests
// on no quote.
enum class PriceBasis { kQuote, kEntered };

// Orders closer together than this wait a full spacing first.
inline constexpr int kOrderSpacingMs = 3000;
// The pause after a quick order, and after each task of a hot-key walk.
inline constexpr int kQuickOrderPauseMs = 150;
inline constexpr int kQuickWalkPauseMs = 200;

// The offset flag of a kind's orders: the closing kinds (the trailing sale,
// the stop-profit/stop-loss and the emergency clearing) close, all others open.
char OffsetFlagFor(int kind);

class TQelTransactionExecute final : public TriggerContext,
                                     public std::enable_shared_from_this<TQelTransactionExecute> {
public:
    static std::shared_ptr<TQelTransactionExecute> Create(const EngineLinks& links);
    TQelTransactionExecute(const TQelTransactionExecute&) = delete;
    TQelTransactionExecute& operator=(const TQelTransactionExecute&) = delete;

    const EngineLinks& links() const { return links_; }

    // Immediate orders: the spacing wait, then a limit order of `volume`
    // lots at `price`. True when the trade client was logged in and took the
    // order (and, for a price on a quote that waited, market data stayed
    // logged in through the wait); otherwise "下单失败:" + `label` (the code
    // when empty) is logged.
    bool SendBuy(const std::string& code, int volume, float price, char offsetFlag = kOffsetOpen,
                 PriceBasis basis = PriceBasis::kQuote, std::string_view label = {});
    bool SendSale(const std::string& code, int volume, float price, char offsetFlag = kOffsetOpen,
                  PriceBasis basis = PriceBasis::kQuote, std::string_view label = {});

    // Releases the task's quote and moves it from the monitoring grid and
    // store to the submitted grid and store (both saved, the submitted store
    // first). Nothing but the release when the task has no monitoring row.
    // Status and order price are the caller's.
    void MarkSubmitted(const TQelDataPtr& task);
    // Releases the task's subscriber key on the contract.
    void ReleaseQuote(const std::string& code, const std::string& id);
    // The last price of the contract's cached quote, 0 when there is none.
    float GetLastPrice(const std::string& code);

    // A quick task at the market `x` plus (buy) or minus (sale) its float
    // difference, completed without a beep, then a 150 ms pause. A task
    // whose contract has no quote (x is 0) is skipped and its quote asked
    // for. True when the order went out.
    bool FireQuickBuy(const TQelDataPtr& task, float x);
    bool FireQuickSale(const TQelDataPtr& task, float x);
    // The hot keys: every active quick-buy (quick-sale) task of the session
    // list, in list order, 200 ms apart. A walk that starts while another
    // runs does nothing but say so in the log. Returns the contracts whose
    // tasks the walk passed by for want of a newest price, each once.
    std::vector<std::string> FireAllQuickBuys();
    std::vector<std::string> FireAllQuickSales();

    // TriggerContext.
    bool Fire(const TQelDataPtr& task, FireOrder order) override;
    void Expire(const TQelDataPtr& task) override;
    void Complete(const TQelDataPtr& task) override;
    float LastPrice(const std::string& code) override { return GetLastPrice(code); }
    bool HasRecentAlert(const std::string& name) override;
    void LogOnce(const std::string& taskId, std::string_view message) override;

private:
    explicit TQelTransactionExecute(const EngineLinks& links) : links_(links) {}

    // Waits out the spacing (again after every wait) while `stillWanted`
    // holds, then places the order, unless its price rests on a quote and
    // market data went down during the wait; with a `note`, the task is
    // noted in the journal first (when the note cannot be written nothing
    // goes out, and the task's row says so). True when it went out; the note
    // then stays until a store holds what the order did.
    bool SendOrder(OrderSide side, const std::string& code, int volume, float price, char offsetFlag,
                   PriceBasis basis, const std::function<bool()>& stillWanted, std::string_view label,
                   const JournalNote* note = nullptr);
    // The quote proxy's market-data session; 0 without a proxy.
    std::uint64_t MarketDataSession() const;
    // The task's row shows that its order could not go out.
    void MarkUnsent(const std::string& taskId);
    // The monitoring store rewritten from the session list and saved.
    void SaveMonitoring();
    // Active, still in the monitoring grid and unchanged since `revision`.
    bool StillMonitored(const TQelData& task, unsigned revision) const;
    bool FireQuick(const TQelDataPtr& task, float x, OrderSide side);
    std::vector<std::string> FireAllQuick(int kind);
    void Beep();

    EngineLinks links_;
    std::optional<std::int64_t> lastOrderTick_;  // none before this engine's first order
    bool quickWalkRunning_ = false;
    std::set<std::pair<std::string, std::string>> loggedOnce_;
};

}  // namespace lingchuan
