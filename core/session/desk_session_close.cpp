// Closing the desk: with or without the question, once, after the call
// stack has unwound; the session-end save of the tasks still monitored.
#include <exception>
#include <functional>
#include <optional>
#include <unordered_set>

#include "core/files/app_mutex.h"
#include "core/files/logger.h"
#include "core/ports/message_pump.h"
#include "core/session/desk_session.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_moves.h"
#include "core/text/errors.h"

namespace lingchuan {

void DeskSession::closeApp() {
    if (closing_ || closePending_) return;
    // One question at a time: asked again (the tray's "关闭"), the open one
    // comes to the front.
    if (closeQuestionOpen_) {
        view_.ShowInFront();
        return;
    }
    closeQuestionOpen_ = true;
    prompter_.Ask(kCloseQuestion, "提示", [this, alive = std::weak_ptr<int>(alive_)](bool yes) {
        if (alive.expired()) return;
        closeQuestionOpen_ = false;
        if (yes) RequestClose(true);
    });
}

void DeskSession::closeAppNoPrompt() { RequestClose(false); }

bool DeskSession::OnWindowClose() {
    if (closing_) return true;  // the close already ran: the window may go
    RequestClose(false);
    // Held back until a wait is over: the close ends the program then.
    return closing_;
}

void DeskSession::RequestClose(bool asked) {
    if (closing_ || closePending_) return;
    if (WaitDepth() > 0) closePending_ = true;  // the pass stops at its next task
    RunUnwound([this, asked] { CloseSequence(asked); });
}

void DeskSession::CloseSequence(bool asked) {
    if (closing_) return;
    WriteLog(asked ? "closeApp..." : "closeAppNoPrompt...");
    SetPriceMonitor(false);
    closing_ = true;
    closePending_ = false;
    // A start that a stop ended holds only part of the stores: the files
    // keep what they hold.
    if (!startStopped_) {
        try {
            saveStockList();
        } catch (const std::exception& failure) {
            // The store files keep what they held before.
            WriteLog("saveStockList Exception!");
            WriteLog(failure.what());
        }
    }
    ReleaseClients(asked ? "closeApp:exception" : "closeAppNoPrompt:exception");
    CommonTail();
}

void DeskSession::ReleaseClients(const char* failureTag) {
    // Only clients that a complete connect started; the flag is the same for
    // both close procedures.
    if (!clientsStarted_) return;
    clientsStarted_ = false;
    try {
        md_.Release();
        trade_.Release();
    } catch (...) {
        WriteLog(failureTag);
    }
}

void DeskSession::CommonTail() {
    platform_.UnregisterHotKeys();
    CloseAppMutex();
    platform_.RemoveTrayIcon();
    UnregisterClientHandlers();
    platform_.Quit();
}

void DeskSession::saveStockList() {
    WriteLog("saveStockList:count=" + std::to_string(monitorList_.size()));
    if (!monitorStore_ || !cancelStore_) return;  // before the first showing there is nothing to save
    const bool keepMonitoring = config_.trans.optimize == "1";
    TaskList& cancelled = cancelStore_->tasks();
    std::unordered_set<std::string> cancelledIds = IdsOf(cancelled);
    const TaskList tasks = monitorList_;
    TaskList moved;
    for (const TQelDataPtr& task : tasks) {
        if (!task || task->status != kStatusActive) continue;
        if (task->kind != kQuickBuy && task->kind != kQuickSale && engine_) engine_->ReleaseQuote(task->code, task->id);
        if (keepMonitoring) continue;
        task->status = kStatusCancelled;
        moved.push_back(task);
        if (cancelledIds.insert(task->id).second) cancelled.push_back(task);
    }
    // Their rows go with them, so that the monitoring grid shows only what
    // is monitored (a cancel there would file them twice).
    MoveTaskRows(models_.monitorGrid, models_.cancelGrid, &models_.detailPages, moved);
    // The store that receives the tasks first; a store whose last save
    // failed is tried again first of all (store_group.h). Each save is tried
    // whatever the other did: a file never gives up a task that no other
    // file holds, and the journal keeps the notes of the orders that no file
    // holds yet, for the next start.
    std::optional<std::string> failure;
    const auto save = [&failure](const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& e) {
            if (!failure) failure = e.what();
        }
    };
    save([this] { cancelStore_->Save(); });
    save([this] { SaveMonitoring({monitorStore_.get(), &monitorList_}); });
    if (failure) throw FileError(*failure);
}

}  // namespace lingchuan
