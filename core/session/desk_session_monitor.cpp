// The monitoring pass and the two other timers: every 2 s the pass prices
// each active task and lets the engine test its trigger; outside trading
// time a tick releases the quotes over the lunch break or runs the
// after-session action; the system check switches the pass on again when
// trading time is back; the keep-awake timer keeps the desktop awake.
#include <exception>
#include <optional>

#include "core/engine/off_hours_action.h"
#include "core/engine/trigger_rules.h"
#include "core/files/logger.h"
#include "core/ports/message_pump.h"
#include "core/ports/platform.h"
#include "core/session/desk_session.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_grid.h"
#include "core/tasks/task_moves.h"
#include "core/text/clock.h"
#include "core/text/price_text.h"
#include "core/text/time_text.h"

namespace lingchuan {
namespace {

bool IsQuickKind(int kind) { return kind == kQuickBuy || kind == kQuickSale; }

// The levels the trailing kinds move as the price goes their way.
struct TrailingLevels {
    float buy = 0, takeProfit = 0, stop = 0;
    explicit TrailingLevels(const TQelData& task)
        : buy(task.latestBuyPrice), takeProfit(task.latestZyPrice), stop(task.latestZsPrice) {}
    bool operator==(const TrailingLevels&) const = default;
};

}  // namespace

void DeskSession::tracePrice() {
    // Both clients logged in: with the trade front only connected, orders
    // would go to a session that is not logged in.
    if (mdState_ != kStateLoggedIn || tradeState_ != kStateLoggedIn) return;
    // A pass is still running further down the call stack (its pauses run
    // the event loop), or the program is ending. Tested before the clock, so
    // that no after-session save, close or shutdown runs inside a waiting pass.
    if (config_.busy != 0 || closing_ || closePending_) return;
    const std::string now = FormatNow("hh:mm");
    if (!IsTradingTime(now)) {
        OffHoursTick();
        return;
    }
    seenTradingTime_ = true;
    if (!engine_) return;
    config_.busy = -1;
    // A reconnect inside a pause makes a new engine; this pass keeps its own.
    const std::shared_ptr<TQelTransactionExecute> engine = engine_;
    // A store whose last save failed is tried again (store_group.h).
    if (storeGroup_ && storeGroup_->AnyUnsaved()) storeGroup_->RetryUnsaved();
    // Tasks added during the pass wait for the next one.
    const std::size_t count = monitorList_.size();
    bool levelsMoved = false;
    for (std::size_t i = 0; i < count && i < monitorList_.size(); ++i) {
        if (closing_ || closePending_) break;
        const TQelDataPtr task = monitorList_[i];
        // One failing task never ends the pass for the tasks after it.
        try {
            const bool trailing = task && (task->kind == kTrailingBuy || task->kind == kTrailingSale);
            const std::optional<TrailingLevels> before =
                trailing ? std::optional<TrailingLevels>(TrailingLevels(*task)) : std::nullopt;
            PriceTask(*engine, task);
            if (before && task->status == kStatusActive && !(*before == TrailingLevels(*task))) levelsMoved = true;
        } catch (const std::exception& failure) {
            WriteLog("tracePrice Exception!");
            WriteLog(failure.what());
        } catch (...) {
            WriteLog("tracePrice Exception!");
            WriteLog("unknown failure");
        }
    }
    if (closing_) return;  // the program is ending: no pass starts again
    // A trailing level that moved is on disk too: after a kill the task
    // trails on from where it was. One save a pass at most.
    if (levelsMoved) SaveMonitoringStore();
    config_.busy = 0;
}

void DeskSession::SaveMonitoringStore() {
    SaveLoggingFailure([this] { SaveMonitoring({monitorStore_.get(), &monitorList_}); });
}

void DeskSession::PriceTask(TQelTransactionExecute& engine, const TQelDataPtr& task) {
    if (!task || task->status != kStatusActive) return;
    if (!task->preTask.empty()) {
        const TQelDataPtr pre = FindTask(task->preTask);
        if (!pre || pre->status <= kStatusActive) return;  // missing, active or cancelled
    }
    if (IsQuickKind(task->kind)) return;  // the hot keys fire them
    const QuoteSnapshot quote = proxy_.RequestPrice(task->id, task->code);
    if (!quote) return;  // the first request subscribes; a later pass finds the quote
    const float price = quote->lastPrice;
    if (CompareFloat(0, price) == 0) return;
    GridModel& grid = models_.monitorGrid;
    const int row = FindGridRow(grid, 0, task->id);
    if (row < 0) return;
    const int priceColumn = grid.ColumnIndex(kCurrentPriceColumn);
    if (priceColumn >= 0) grid.SetCell(row, priceColumn, FormatPrice(task->code, price));
    RunTriggerRule(engine, task, price);
    DelayWithMessages(kPassPauseMs);
}

void DeskSession::OffHoursTick() {
    switch (OffHoursActionAt(GetClock().Now(), seenTradingTime_)) {
        case OffHoursAction::kNothing:
            return;
        case OffHoursAction::kLunchBreakRelease:
            ReleaseAllQuotes();
            return;
        case OffHoursAction::kAfterSession:
            // Once per trading day: the timer goes off now, and the next
            // after-session action waits for trading time to come back.
            seenTradingTime_ = false;
            SetPriceMonitor(false);
            RunUnwound([this] { AfterSessionAction(); });
            return;
    }
}

void DeskSession::AfterSessionAction() {
    const std::string policy = config_.trans.exitPolicy;
    WriteLog("after session:exitPolicy=" + policy);
    if (policy != "4") {
        try {
            saveStockList();
        } catch (const std::exception& failure) {
            WriteLog("saveStockList Exception!");
            WriteLog(failure.what());
        }
    }
    if (policy == "1" || policy == "2") {
        closeAppNoPrompt();
    } else if (policy == "3") {
        ShutdownComputer();
    } else {
        ReleaseAllQuotes();
    }
}

void DeskSession::ReleaseAllQuotes() {
    if (!engine_) return;
    const std::shared_ptr<TQelTransactionExecute> engine = engine_;
    const TaskList tasks = monitorList_;
    for (const TQelDataPtr& task : tasks) {
        if (task && task->status == kStatusActive && !IsQuickKind(task->kind)) engine->ReleaseQuote(task->code, task->id);
    }
}

void DeskSession::checkSystem() {
    if (!IsTradingTime(FormatNow("hh:mm"))) return;
    seenTradingTime_ = true;
    if (!priceMonitorOn_ && !closing_) SetPriceMonitor(true);
}

void DeskSession::TrackTimer() { platform_.KeepAwake(); }

}  // namespace lingchuan
