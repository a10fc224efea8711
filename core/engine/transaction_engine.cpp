#include "core/engine/transaction_engine.h"

#include <algorithm>
#include <exception>

#include "core/broker/quote_proxy.h"
#include "core/files/logger.h"
#include "core/files/sys_config.h"
#include "core/ports/alert_list.h"
#include "core/ports/beeper.h"
#include "core/ports/message_pump.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/send_journal.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_grid.h"
#include "core/tasks/task_moves.h"
#include "core/text/clock.h"

namespace lingchuan {
namespace {

// The journal's note of a task's order: a stepped task's counters as they
// will be once the order has gone out.
JournalNote NoteOf(const TQelData& task, const FireOrder& order) {
    JournalNote note{task.id};
    if (IsSteppedKind(task.kind)) {
        TQelData after = task;
        if (order.onSent) order.onSent(after);
        note.doneAfter = after.doneAmount;
        note.stepsAfter = after.stepCount;
    }
    return note;
}

}  // namespace

char OffsetFlagFor(int kind) {
    return kind == kTrailingSale || kind == kStopProfitLoss || kind == kEmergencyClear ? kOffsetClose : kOffsetOpen;
}

std::shared_ptr<TQelTransactionExecute> TQelTransactionExecute::Create(const EngineLinks& links) {
    return std::shared_ptr<TQelTransactionExecute>(new TQelTransactionExecute(links));
}

bool TQelTransactionExecute::SendOrder(OrderSide side, const std::string& code, int volume, float price,
                                       char offsetFlag, PriceBasis basis, const std::function<bool()>& stillWanted,
                                       std::string_view label, const JournalNote* note) {
    // Whatever runs inside the waits may drop the last other owner of this
    // engine (a reconnect makes a new one): hold it until the order is out.
    const auto self = shared_from_this();
    const std::string what(label.empty() ? std::string_view(code) : label);
    if (volume <= 0) {
        // Never an order of no lots: the task stays as it is.
        const std::string message = "下单失败:" + what + " 手数" + std::to_string(volume);
        if (note == nullptr) {
            WriteLog(message);
        } else {
            LogOnce(note->id, message);
        }
        return false;
    }
    if (stillWanted && !stillWanted()) return false;
    const std::uint64_t session = MarketDataSession();
    bool waited = false;
    while (lastOrderTick_ && GetClock().TickMs() - *lastOrderTick_ <= kOrderSpacingMs) {
        const std::optional<std::int64_t> before = lastOrderTick_;
        DelayWithMessages(kOrderSpacingMs);
        waited = true;
        // A hot key, a dialog or a cancel may have run inside the wait.
        if (stillWanted && !stillWanted()) return false;
        // The full wait is the spacing, unless another order went out inside it.
        if (lastOrderTick_ == before) break;
    }
    const std::string failure = "下单失败:" + what;
    if (waited && basis == PriceBasis::kQuote && (session == 0 || MarketDataSession() != session)) {
        // Market data went down during the wait: the price may be from before
        // the outage. Nothing is noted or sent; a task is decided afresh at
        // the next pass, on a fresh quote.
        WriteLog(failure + " 行情中断");
        return false;
    }
    if (!links_.trade || links_.trade->loginState() != 1) {
        WriteLog(failure);
        return false;
    }
    // On disk before the order leaves: a crash from here on never sends it again.
    const bool noted = links_.journal && note != nullptr;
    if (noted) {
        try {
            links_.journal->Note(*note);
        } catch (const std::exception& e) {
            // Told to the trader by the journal's listener; the task stays
            // monitored and is tried again at the next pass.
            LogOnce(note->id, failure + " " + e.what());
            MarkUnsent(note->id);
            return false;
        }
    }
    const int result = links_.trade->PlaceOrder(code, volume, price, DirectionFlag(side), offsetFlag);
    // The gateway was asked, whatever it answered: the next order keeps its distance.
    lastOrderTick_ = GetClock().TickMs();
    if (result != 0) {
        WriteLog(failure);
        if (noted) {
            try {
                links_.journal->Withdraw(note->id);
            } catch (const std::exception&) {
                // The note stays: the next start cancels the task, which is safe.
            }
        }
        return false;
    }
    return true;
}

bool TQelTransactionExecute::SendBuy(const std::string& code, int volume, float price, char offsetFlag,
                                     PriceBasis basis, std::string_view label) {
    return SendOrder(OrderSide::kBuy, code, volume, price, offsetFlag, basis, {}, label);
}

bool TQelTransactionExecute::SendSale(const std::string& code, int volume, float price, char offsetFlag,
                                      PriceBasis basis, std::string_view label) {
    return SendOrder(OrderSide::kSale, code, volume, price, offsetFlag, basis, {}, label);
}

std::uint64_t TQelTransactionExecute::MarketDataSession() const {
    return links_.proxy ? links_.proxy->MarketDataSession() : 0;
}

bool TQelTransactionExecute::StillMonitored(const TQelData& task, unsigned revision) const {
    return task.status == kStatusActive && task.revision == revision && links_.monitorGrid &&
           FindGridRow(*links_.monitorGrid, 0, task.id) >= 0;
}

void TQelTransactionExecute::MarkUnsent(const std::string& taskId) {
    if (!links_.monitorGrid) return;
    GridModel& grid = *links_.monitorGrid;
    const int row = FindGridRow(grid, 0, taskId);
    const int column = grid.ColumnIndex(kCurrentPriceColumn);
    if (row < 0 || column < 0) return;
    const std::string cell = grid.Cell(row, column);
    if (!cell.ends_with(kUnsentMark)) grid.SetCell(row, column, cell + std::string(kUnsentMark));
}

bool TQelTransactionExecute::Fire(const TQelDataPtr& task, FireOrder order) {
    const auto self = shared_from_this();
    const TQelDataPtr held = task;  // the caller's pointer may live in a list that changes during the wait
    // The order is the task as it stands now: should the trader change,
    // cancel or monitor it again while the order waits, it is not sent, and
    // the next pass decides afresh with the new values.
    const unsigned revision = held->revision;
    const std::string code = order.code.empty() ? held->code : order.code;
    const JournalNote note = NoteOf(*held, order);
    // Every task fires on a quote, whatever its order price.
    const bool sent = SendOrder(order.side, code, order.volume, order.price, OffsetFlagFor(held->kind),
                                PriceBasis::kQuote,
                                [this, &held, revision] { return StillMonitored(*held, revision); }, held->id, &note);
    if (!sent) return false;
    // The note goes once a store holds what the order did (store_group.h).
    if (links_.journal) links_.journal->Sent(held->id, order.complete);
    if (order.onSent) order.onSent(*held);
    if (order.complete) held->status = kStatusSubmitted;
    if (order.recordPrice) held->orderPrice = order.price;
    try {
        if (order.complete) {
            MarkSubmitted(held);
        } else {
            SaveMonitoring();  // a step of a stepped task: its counters
        }
    } catch (const std::exception& e) {
        // The order is out. The task stays in its old file and the note in
        // the journal until a later save holds it; the trader is told.
        WriteLog("task " + held->id + " sent, not yet saved: " + e.what());
    }
    if (order.beep) Beep();
    return true;
}

void TQelTransactionExecute::SaveMonitoring() { lingchuan::SaveMonitoring({links_.monitorStore, links_.tasks}); }

void TQelTransactionExecute::MarkSubmitted(const TQelDataPtr& task) {
    ReleaseQuote(task->code, task->id);
    if (!links_.monitorGrid || !links_.submitGrid) return;
    if (!MoveTaskRow(*links_.monitorGrid, *links_.submitGrid, links_.detailPages, *task)) return;
    if (links_.transStore) FileTask({links_.monitorStore, links_.tasks}, *links_.transStore, task);
}

void TQelTransactionExecute::Expire(const TQelDataPtr& task) {
    task->status = kStatusCancelled;
    if (links_.monitorGrid && links_.cancelGrid) {
        MoveTaskRow(*links_.monitorGrid, *links_.cancelGrid, links_.detailPages, *task);
    }
    if (links_.cancelStore) FileTask({links_.monitorStore, links_.tasks}, *links_.cancelStore, task);
    ReleaseQuote(task->code, task->id);
}

void TQelTransactionExecute::Complete(const TQelDataPtr& task) {
    task->status = kStatusSubmitted;
    MarkSubmitted(task);
}

void TQelTransactionExecute::ReleaseQuote(const std::string& code, const std::string& id) {
    if (links_.proxy) links_.proxy->ReleasePrice(id, code);
}

float TQelTransactionExecute::GetLastPrice(const std::string& code) {
    if (!links_.proxy) return 0;
    const QuoteSnapshot quote = links_.proxy->Quote(code);
    return quote ? quote->lastPrice : 0.0f;
}

bool TQelTransactionExecute::FireQuick(const TQelDataPtr& task, float x, OrderSide side) {
    const auto self = shared_from_this();
    if (IsZero(x)) {
        // Never priced at the float difference alone: ask for the quote, so
        // the next press finds one.
        WriteLog("快速下单无行情:" + task->id);
        if (links_.proxy) links_.proxy->RequestPrice(task->id, task->code);
        return false;
    }
    const TradeSide& tradeSide = side == OrderSide::kBuy ? kBuySide : kSaleSide;
    FireOrder order;
    order.side = side;
    order.price = tradeSide.OrderPrice(x, task->floatPrice);
    order.volume = task->amount;
    order.beep = false;
    order.onSent = [&tradeSide, price = order.price](TQelData& sent) { sent.*tradeSide.level = price; };
    const bool sent = Fire(task, std::move(order));
    DelayWithMessages(kQuickOrderPauseMs);
    return sent;
}

bool TQelTransactionExecute::FireQuickBuy(const TQelDataPtr& task, float x) {
    return FireQuick(task, x, OrderSide::kBuy);
}

bool TQelTransactionExecute::FireQuickSale(const TQelDataPtr& task, float x) {
    return FireQuick(task, x, OrderSide::kSale);
}

std::vector<std::string> TQelTransactionExecute::FireAllQuick(int kind) {
    std::vector<std::string> unpriced;
    if (!links_.tasks) return unpriced;
    if (quickWalkRunning_) {
        WriteLog(std::string("hot key ") + (kind == kQuickBuy ? "Ctrl+F11" : "Ctrl+F12") +
                 " ignored: the quick orders of the last one are still going out");
        return unpriced;
    }
    const auto self = shared_from_this();
    quickWalkRunning_ = true;
    struct WalkEnd {
        bool& running;
        ~WalkEnd() { running = false; }
    } walkEnd{quickWalkRunning_};
    // The list may change while the walk waits: walk a copy of it.
    const TaskList snapshot = *links_.tasks;
    const OrderSide side = kind == kQuickBuy ? OrderSide::kBuy : OrderSide::kSale;
    for (const TQelDataPtr& task : snapshot) {
        if (!task || task->status != kStatusActive || task->kind != kind) continue;
        const float x = GetLastPrice(task->code);
        if (IsZero(x) && std::find(unpriced.begin(), unpriced.end(), task->code) == unpriced.end())
            unpriced.push_back(task->code);
        try {
            FireQuick(task, x, side);
        } catch (const std::exception& e) {
            // A store that cannot be saved must not stop the other quick tasks.
            WriteLog("quickOrder Exception!");
            WriteLog("task " + task->id + ": " + e.what());
        }
        if (!IsZero(x)) DelayWithMessages(kQuickWalkPauseMs);  // a skipped task takes no pause
    }
    return unpriced;
}

std::vector<std::string> TQelTransactionExecute::FireAllQuickBuys() { return FireAllQuick(kQuickBuy); }
std::vector<std::string> TQelTransactionExecute::FireAllQuickSales() { return FireAllQuick(kQuickSale); }

bool TQelTransactionExecute::HasRecentAlert(const std::string& name) {
    AlertList& list = links_.alerts ? *links_.alerts : GetAlertList();
    return lingchuan::HasRecentAlert(list, name);  // a list that is not there has no alert
}

void TQelTransactionExecute::LogOnce(const std::string& taskId, std::string_view message) {
    if (loggedOnce_.emplace(taskId, std::string(message)).second) WriteLog(message);
}

void TQelTransactionExecute::Beep() {
    if (links_.beeper && links_.config && links_.config->trans.audioPrompt == "1") links_.beeper->Beep();
}

}  // namespace lingchuan
