#pragma once
// The trade client: the desk's one connection to the broker's CTP trade
// front, through the ordlink gateway. It keeps the broker login data, starts
// the connection, logs in as soon as the front reports itself connected,
// sends limit orders and the account and position queries, and turns the
// gateway's answers into log lines, state codes and records for the main
// window's handlers.
//
// The gateway calls plain functions, so what the handlers need is kept once
// per process beside the client: the current client (set by each of the three
// callback setters), the main window's three handlers and the
// order-reference counter. The handlers run on the gateway's API thread.
#include <atomic>
#include <string>
#include <string_view>

#include "ThostFtdcUserApiStruct.h"
#include "core/broker/broker_login.h"
#include "core/broker/connection_state.h"
#include "core/broker/ordlink_api.h"

namespace lingchuan {

// Order direction and offset flag characters.
inline constexpr char kDirectionBuy = '0';
inline constexpr char kDirectionSell = '1';
inline constexpr char kOffsetOpen = '0';
inline constexpr char kOffsetClose = '1';

class TOrdlinkClient {
public:
    using StateHandler = void (*)(int state);
    using AccountHandler = void (*)(CThostFtdcTradingAccountField* account);
    using PositionHandler = void (*)(CThostFtdcInvestorPositionField* position);

    explicit TOrdlinkClient(const OrdlinkApi& api);
    ~TOrdlinkClient();
    TOrdlinkClient(const TOrdlinkClient&) = delete;
    TOrdlinkClient& operator=(const TOrdlinkClient&) = delete;

    // Broker code, investor code (also the user code) and password, each cut
    // to its field's width less one byte. Safe while the API thread logs in.
    void SetLogin(std::string_view broker, std::string_view investor, std::string_view password);
    // The trade front address ("tcp://host:port"), used by the next Connect.
    void SetFrontAddress(std::string address);

    // Each makes `client` the current client and sets one of the main
    // window's handlers. Called before the first Connect.
    static void SetStatusCallback(TOrdlinkClient* client, StateHandler handler);
    static void SetAccountCallback(TOrdlinkClient* client, AccountHandler handler);
    static void SetPositionCallback(TOrdlinkClient* client, PositionHandler handler);

    // Registers the 18 handlers, subscribes the private and the public topic
    // in quick mode (2), registers the front and starts the gateway. Returns
    // at once; the login follows when the front reports itself connected.
    void Connect();
    // Sends the user login request (request id 1); the gateway's result.
    int Login();
    // Sends a limit order good for the day (request id 5): `direction` '0'
    // buy or '1' sell, `offsetFlag` '0' open or '1' close; the price goes
    // out as the single widened to double. Returns ReqOrderInsert's result
    // (0 sent; negative: not sent).
    int PlaceOrder(std::string_view code, int volume, float price, char direction, char offsetFlag = kOffsetOpen);
    // The trading-account query (request id 7) and the investor-position
    // query for every contract (request id 8); the gateway's results.
    int QueryAccount();
    int QueryPositions();
    // Stops and releases the gateway (a reconnect, the close). From then on
    // the client does nothing: no request reaches the gateway (each returns
    // -1), a late answer of the gateway's thread leaves the login state at 0,
    // and a second Release does nothing. The next Connect starts it again.
    void Release();
    bool released() const { return released_.load(); }

    // 0 until the first login answer and while the front is down, 1 logged
    // in, -1 login refused. Any thread.
    int loginState() const { return loginState_.load(); }
    void SetLoginState(int state) { loginState_.store(released_.load() ? kLoginNone : state); }
    // What SetLogin stored, password included (tests).
    BrokerLoginFields LoginFields() const { return login_.Get(); }
    std::string frontAddress() const;

    // For the handlers: the current client (may be null) and the main
    // window's handlers (a handler not set is skipped).
    static TOrdlinkClient* Current();
    static void ReportState(int state);
    static void ReportAccount(CThostFtdcTradingAccountField* account);
    static void ReportPosition(CThostFtdcInvestorPositionField* position);

private:
    const OrdlinkApi api_;
    BrokerLogin login_;  // with the front address
    std::atomic<int> loginState_{0};
    std::atomic<bool> released_{false};
};

// Advances the process-wide order-reference counter with one atomic step and
// writes the new value as 12 digits and a NUL ("000000000006").
void NextOrderRef(TThostFtdcOrderRefType& ref);
// Sets the counter from a login answer's maximum order reference: the text up
// to its first NUL, blanks trimmed at both ends, as a decimal integer; 1 when
// it is none.
void SetOrderRef(const TThostFtdcOrderRefType& maxOrderRef);

}  // namespace lingchuan
