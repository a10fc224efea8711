// Connecting both clients, their states in the status bar, and the account
// and position grids. The four client handlers run on the gateways'
// threads: they copy what they were given and post it to the main thread.
#include <mutex>

#include "core/broker/broker_login.h"
#include "core/files/logger.h"
#include "core/ports/message_pump.h"
#include "core/session/connect_state_text.h"
#include "core/session/desk_session.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/stocks.h"
#include "core/tasks/task_grid.h"

namespace lingchuan {
namespace {

// The session the handlers report to. The lock keeps it from going away
// while a handler hands something over.
std::mutex g_sessionMutex;
DeskSession* g_session = nullptr;

template <class Hand>
void WithSession(Hand&& hand) {
    std::lock_guard lock(g_sessionMutex);
    if (g_session != nullptr) hand(*g_session);
}

void OnMdStateHandler(int state) {
    WithSession([state](DeskSession& session) { session.PostMdState(state); });
}

void OnTradeStateHandler(int state) {
    WithSession([state](DeskSession& session) { session.PostTradeState(state); });
}

void OnTradingAccountHandler(CThostFtdcTradingAccountField* account) {
    if (account == nullptr) return;
    const TradingAccountValues values = AccountValuesOf(*account);
    WithSession([&values](DeskSession& session) { session.PostTradingAccount(values); });
}

void OnInvestorPositionHandler(CThostFtdcInvestorPositionField* position) {
    if (position == nullptr) return;
    const InvestorPositionValues values = PositionValuesOf(*position);
    WithSession([&values](DeskSession& session) { session.PostInvestorPosition(values); });
}

// The login fields are complete when broker, investor and password are
// non-empty as the client would hold them (cut to their fields' widths).
bool LoginComplete(const std::string& broker, const std::string& investor, const std::string& password) {
    BrokerLogin login;
    login.Set(broker, investor, password);
    BrokerLoginFields fields = login.Get();
    const bool complete = fields.brokerId[0] != '\0' && fields.userId[0] != '\0' &&
                          fields.investorId[0] != '\0' && fields.password[0] != '\0';
    WipeBytes(fields.password, sizeof fields.password);
    return complete;
}

}  // namespace

void DeskSession::RegisterClientHandlers() {
    {
        std::lock_guard lock(g_sessionMutex);
        g_session = this;
    }
    TQuolinkClient::SetStatusCallback(&md_, &OnMdStateHandler);
    TOrdlinkClient::SetStatusCallback(&trade_, &OnTradeStateHandler);
    TOrdlinkClient::SetAccountCallback(&trade_, &OnTradingAccountHandler);
    TOrdlinkClient::SetPositionCallback(&trade_, &OnInvestorPositionHandler);
}

void DeskSession::UnregisterClientHandlers() {
    {
        std::lock_guard lock(g_sessionMutex);
        if (g_session != this) return;
        g_session = nullptr;
    }
    TQuolinkClient::SetStatusCallback(nullptr, nullptr);
    TOrdlinkClient::SetStatusCallback(nullptr, nullptr);
    TOrdlinkClient::SetAccountCallback(nullptr, nullptr);
    TOrdlinkClient::SetPositionCallback(nullptr, nullptr);
}

void DeskSession::PostMdState(int state) {
    const int generation = connectGeneration_.load();
    PostToMain([this, state, generation] {
        if (generation == connectGeneration_.load()) OnMdState(state);
    });
}

void DeskSession::PostTradeState(int state) {
    const int generation = connectGeneration_.load();
    PostToMain([this, state, generation] {
        if (generation == connectGeneration_.load()) OnTradeState(state);
    });
}

void DeskSession::PostTradingAccount(const TradingAccountValues& account) {
    PostToMain([this, account] { OnTradingAccount(account); });
}

void DeskSession::PostInvestorPosition(const InvestorPositionValues& position) {
    PostToMain([this, position] { OnInvestorPosition(position); });
}

void DeskSession::Connect() {
    ConnectClients();
    view_.ShowInFront();
}

bool DeskSession::ConnectSettingsComplete() const {
    const TTransParam& t = config_.trans;
    return LoginComplete(t.mdBroker, t.mdInvestor, t.mdPassword) &&
           LoginComplete(t.tradeBroker, t.tradeInvestor, t.tradePassword);
}

void DeskSession::ConnectClients() {
    if (closing_ || closePending_) return;
    if (WaitDepth() > 0) {
        // A reconnect releases the clients that the engine inside the wait
        // may be about to use: it runs once that wait is over.
        RunUnwound([this] { ConnectClients(); });
        return;
    }
    if (mdState_ == kStateLoggedIn && tradeState_ == kStateLoggedIn) return;
    SetPriceMonitor(false);
    // The clients that run now are left alone when the new settings cannot
    // start them.
    if (!ConnectSettingsComplete()) {
        prompter_.ShowMessage(kConnectFailedMessage, {});
        view_.SetStatusText(kConnectFailedStatus);
        connected_ = false;
        return;
    }
    connected_ = true;
    StartClients();
    ShowConnectState();
    proxy_.SetClients(&md_, &trade_);
    engine_ = TQelTransactionExecute::Create(MakeEngineLinks());
    SetPriceMonitor(true);
}

void DeskSession::StartClients() {
    if (clientsStarted_) {
        WriteLog("reconnect: releasing the clients of the last connect");
        md_.Release();
        trade_.Release();
    }
    // What the released clients still had on its way to this thread is stale.
    ++connectGeneration_;
    mdState_ = 0;
    tradeState_ = 0;
    const TTransParam& t = config_.trans;
    md_.SetLogin(t.mdBroker, t.mdInvestor, t.mdPassword);
    md_.SetFrontAddress(t.mdFrontAddress);
    trade_.SetLogin(t.tradeBroker, t.tradeInvestor, t.tradePassword);
    trade_.SetFrontAddress(t.tradeFrontAddress);
    md_.Connect();
    trade_.Connect();
    clientsStarted_ = true;
}

EngineLinks DeskSession::MakeEngineLinks() {
    EngineLinks links;
    links.config = &config_;
    links.trade = &trade_;
    links.proxy = &proxy_;
    links.monitorGrid = &models_.monitorGrid;
    links.submitGrid = &models_.submitGrid;
    links.cancelGrid = &models_.cancelGrid;
    links.detailPages = &models_.detailPages;
    links.tasks = &monitorList_;
    links.monitorStore = monitorStore_.get();
    links.transStore = transactionStore_.get();
    links.cancelStore = cancelStore_.get();
    links.beeper = beeper_;
    links.journal = journal_.get();
    return links;
}

void DeskSession::ShowConnectState() {
    view_.SetStatusText(ConnectStateText(mdState_, tradeState_) + fileNotice_.StatusText());
    // While market data is down no price is current: "当前价格" stays empty
    // until the first tick after the next login.
    if (mdState_ != kStateLoggedIn) ClearCurrentPrices(models_.monitorGrid);
}

void DeskSession::OnMdState(int state) {
    mdState_ = state;
    ShowConnectState();
}

void DeskSession::OnTradeState(int state) {
    tradeState_ = state;
    ShowConnectState();
}

void DeskSession::OnTradingAccount(const TradingAccountValues& account) {
    models_.accountGrid.SetRow(1, AccountRowCells(account));
}

void DeskSession::OnInvestorPosition(const InvestorPositionValues& position) {
    // One row per position of the answer; the grid grows as they come.
    GridModel& grid = models_.positionGrid;
    const int row = FirstFreeGridRow(grid);
    grid.SetRow(row, PositionRowCells(position, StockName(position.code)));
}

void DeskSession::RefreshPositions() {
    if (tradeState_ != kStateLoggedIn) return;
    GridModel& grid = models_.positionGrid;
    for (int row = 1; row < grid.RowCount(); ++row) grid.ClearRow(row);
    trade_.QueryPositions();
}

void DeskSession::RefreshAccount() {
    if (tradeState_ != kStateLoggedIn) return;
    trade_.QueryAccount();
}

}  // namespace lingchuan
