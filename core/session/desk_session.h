#pragma once
// The desk's session: the objects of one run of the trading desk and the
// behaviour behind the main window's events. The Qt window forwards its
// events here and shows the models; the tests drive the same object with
// fake ports, clocks and gateways.
//
// It owns the run's shared objects: the settings (SysConfig), the session
// task list (MonitorList), the three stores, the two gateway clients, the
// quote proxy, the current transaction engine, the client states (MdState,
// TradeState) and the flags Connected and Closing. The monitoring pass's
// "busy" is SysConfig's field.
//
// Threads: everything runs on the main thread, except the four client
// handlers, which the gateways call on their own threads; they copy what
// they were given and post it to the main thread (MainThreadPoster).
//
// Waits: the pass's pauses and the engine's order spacing run the event
// loop (DelayWithMessages), so events are handled inside them. A connect,
// a close and the after-session action asked for while a wait is on the
// call stack run once the stack has unwound; a close asked for then also
// ends the pass at its next task.
//
// The handlers are split by concern over desk_session_*.cpp: start-up,
// connection, monitoring, closing, hot keys and the grid buttons.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/broker/account_rows.h"
#include "core/broker/ordlink_client.h"
#include "core/broker/quolink_client.h"
#include "core/broker/quote_proxy.h"
#include "core/engine/transaction_engine.h"
#include "core/files/sys_config.h"
#include "core/ports/desk_ports.h"
#include "core/session/desk_grid_models.h"
#include "core/session/file_trouble_notice.h"
#include "core/tasks/send_journal.h"
#include "core/tasks/store_group.h"
#include "core/tasks/task_id_index.h"
#include "core/tasks/task_list.h"
#include "core/tasks/trans_record.h"

namespace lingchuan {

class Beeper;
class QuoteCache;

struct DeskSessionPorts {
    DeskView* view = nullptr;
    DeskPlatform* platform = nullptr;
    Prompter* prompter = nullptr;
    MainThreadPoster* poster = nullptr;
    Beeper* beeper = nullptr;      // no after-order sound when null
    QuoteCache* cache = nullptr;   // the process-wide quote cache when null
};

// The caption of the main window, the tray tip and the desktop shortcut.
inline constexpr const char* kDeskTitle = "翎川期货自动交易软件";
// The question of the close procedure that asks.
inline constexpr const char* kCloseQuestion = "真的要退出本系统吗？";

// Hot-key modifiers and keys as the hot-key message carries them.
inline constexpr unsigned kModControl = 2;
inline constexpr unsigned kVkF11 = 122;
inline constexpr unsigned kVkF12 = 123;

// The pass's pause after each priced task.
inline constexpr int kPassPauseMs = 100;

class DeskSession {
public:
    // Loads "system.ini", creates the desktop shortcut when
    // "basic-quickAccess" is "1", and makes the two clients over the gateway
    // tables and the quote proxy; nothing connects yet. Every port must be
    // set and outlive the session.
    DeskSession(DeskGridModels& models, const DeskSessionPorts& ports, const OrdlinkApi& ordlink,
                const QuolinkApi& quolink);
    // Releases clients that a connect started and that are still running.
    ~DeskSession();
    DeskSession(const DeskSession&) = delete;
    DeskSession& operator=(const DeskSession&) = delete;

    // ---- start-up (desk_session_startup.cpp) ----
    // The first showing of the main window: data lists, grids, stores, the
    // session task list, tray icon, client handlers, the connect, the
    // program mutex and the auto-order box. Later calls do nothing.
    void OnShow();

    // ---- connection (desk_session_connect.cpp) ----
    // "连接下单软件": ConnectClients, then the window in front.
    void Connect();
    void ConnectClients();
    // The broker code, investor code and password of both clients are set.
    bool ConnectSettingsComplete() const;
    void ShowConnectState();
    // The client handlers' work on the main thread (the gateway threads post
    // it; tests call it directly).
    void OnMdState(int state);
    void OnTradeState(int state);
    void OnTradingAccount(const TradingAccountValues& account);
    void OnInvestorPosition(const InvestorPositionValues& position);
    // "刷新" on "持仓" (Button1) and on "资金" (Button2).
    void RefreshPositions();
    void RefreshAccount();

    // ---- monitoring (desk_session_monitor.cpp) ----
    void tracePrice();
    void checkSystem();
    void TrackTimer();
    void ReleaseAllQuotes();

    // ---- closing (desk_session_close.cpp) ----
    // Tool bar "退出软件", menu "退出系统", tray "关闭": asks first.
    void closeApp();
    // The window's close and the after-session close: no question.
    void closeAppNoPrompt();
    // The window is being closed: false keeps it open for now (a close that
    // waits for the call stack to unwind closes it later).
    bool OnWindowClose();
    void saveStockList();

    // ---- hot keys (desk_session_hot_keys.cpp) ----
    void OnHotKey(unsigned modifiers, unsigned key);
    // A note to the trader in the status bar's own part for it (a refused
    // quick order): the connection state and the files' trouble, shown
    // beside it, never replace it; it stays until the trader's next action.
    void ShowStatusNote(const std::string& note);
    // The trader did something (the window's handler says what counts): the
    // note of what went before goes.
    void TraderActs();

    // ---- grid buttons and small settings (desk_session_buttons.cpp) ----
    // Rows are grid rows of the selection's top (and bottom); 0 for none.
    void CancelTask(int row);                              // "取消"
    void CancelAllTasks();                                 // "全部取消"
    void DeleteSelectedCancelled(int top, int bottom);     // "删除选定" under the cancelled grid
    void DeleteAllCancelled();                             // "删除全部"
    void DeleteSelectedHistory(int top, int bottom);       // "删除选定" under the history grid
    void DeleteAllHistory();                               // "删除所有"
    void DeleteMyContract(int row);                        // "删除" under the my-contract grid
    void SetTransMode(bool ticked);                        // "自动下单"
    void SkinChosen(const std::string& colorPolicy);       // menu "界面"

    // The first task of the session task list with exactly that id (through
    // an index: the pass asks for every task that names a prerequisite).
    TQelDataPtr FindTask(std::string_view id) const;

    // ---- the run's objects and state ----
    TSysConfig& SysConfig() { return config_; }
    TaskList& MonitorList() { return monitorList_; }
    TTransRecord* MonitorStore() { return monitorStore_.get(); }
    TTransRecord* TransactionStore() { return transactionStore_.get(); }
    TTransRecord* CancelStore() { return cancelStore_.get(); }
    SendJournal* Journal() { return journal_.get(); }
    StoreGroup* Stores() { return storeGroup_.get(); }
    TQuolinkClient& MdClient() { return md_; }
    TOrdlinkClient& TradeClient() { return trade_; }
    TCTPProxy& Proxy() { return proxy_; }
    const std::shared_ptr<TQelTransactionExecute>& Engine() const { return engine_; }
    DeskGridModels& Models() { return models_; }
    int MdState() const { return mdState_; }
    int TradeState() const { return tradeState_; }
    bool Connected() const { return connected_; }
    bool Closing() const { return closing_; }

    // For the gateway threads' handlers: copy and post to the main thread.
    void PostMdState(int state);
    void PostTradeState(int state);
    void PostTradingAccount(const TradingAccountValues& account);
    void PostInvestorPosition(const InvestorPositionValues& position);

private:
    // start-up
    void LoadMyContracts();
    bool OpenStores();
    bool StartStopped(bool asked = false);
    void ReconcileStoresAtStart(const JournalContent& journal);
    void RaiseIdSequenceAboveStores();
    void LoadMonitorTasks();
    // How many tasks it moved.
    std::size_t LoadMonitorTasksAsCancelled();
    void TellDamagedSettings(std::size_t monitoredLoadedAsCancelled);
    void LoadHistory();
    void LoadCancelledTasks();
    void RegisterClientHandlers();
    void UnregisterClientHandlers();
    // connection
    void StartClients();
    EngineLinks MakeEngineLinks();
    // monitoring
    void PriceTask(TQelTransactionExecute& engine, const TQelDataPtr& task);
    // The monitoring store saved; a failure is logged (the stores' group
    // tells the trader).
    void SaveMonitoringStore();
    void OffHoursTick();
    void AfterSessionAction();
    void SetPriceMonitor(bool on);
    // closing
    void RequestClose(bool asked);
    void CloseSequence(bool asked);
    void ReleaseClients(const char* failureTag);
    void CommonTail();
    // grid buttons
    void CancelOne(const TQelDataPtr& task, int row);
    void CancelTasks(const TaskList& tasks);

    // Runs `action` now when no wait is on the call stack, else once the
    // stack has unwound.
    void RunUnwound(std::function<void()> action);
    void SchedulePending();
    void RunPending();
    // Posts `work` to the main thread; dropped once the session is gone.
    void PostToMain(std::function<void()> work);

    DeskGridModels& models_;
    DeskView& view_;
    DeskPlatform& platform_;
    Prompter& prompter_;
    MainThreadPoster& poster_;
    Beeper* beeper_;

    TSysConfig config_;
    TQuolinkClient md_;
    TOrdlinkClient trade_;
    TCTPProxy proxy_;
    TaskList monitorList_;
    mutable TaskIdIndex monitorIndex_{monitorList_};  // FindTask
    FileTroubleNotice fileNotice_;  // before the stores: their group tells it
    std::unique_ptr<TTransRecord> monitorStore_;
    std::unique_ptr<TTransRecord> transactionStore_;
    std::unique_ptr<TTransRecord> cancelStore_;
    std::unique_ptr<SendJournal> journal_;
    std::unique_ptr<StoreGroup> storeGroup_;  // after the stores: it goes first
    std::shared_ptr<TQelTransactionExecute> engine_;

    int mdState_ = 0;
    int tradeState_ = 0;
    bool connected_ = false;       // the last connect had complete settings
    bool clientsStarted_ = false;  // a complete connect started the clients: release them at the close
    bool closing_ = false;
    bool closePending_ = false;    // a close waits for the stack to unwind
    bool closeQuestionOpen_ = false;  // "真的要退出本系统吗？" waits for its answer
    bool priceMonitorOn_ = false;
    bool shown_ = false;
    bool startStopped_ = false;  // a stop ended the start: nothing is saved at the close
    bool seenTradingTime_ = false;  // since the start or the last after-session action
    bool statusNoteShown_ = false;  // ShowStatusNote's note is in the status bar
    // Counts the connects; a state posted by a client before a reconnect
    // released it is stale.
    std::atomic<int> connectGeneration_{0};

    std::vector<std::function<void()>> pending_;
    bool pendingScheduled_ = false;
    // Posted work holds this weakly: work that arrives after the session is
    // gone is dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lingchuan
