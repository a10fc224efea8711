/*
 * TraderClient and MdClient each own one API object, register themselves as its spi, and log in
 * from OnFrontConnected once Start has registered a front and called Init. Every callback adds a
 * short line to the public EventLog, which tests wait on. Records that tests read afterwards (the
 * login answer, accounts, the last error, ticks) are copied under a mutex. This is because
 * callbacks and accessors can run on different threads. Each record is stored before its log line
 * is added, so a test that has seen the line also sees the record.
 */
#pragma once
// Clients for the end-to-end tests: our trader and market-data API objects with
// spis that log in as soon as they are connected (as the desk's clients do)
// and record what arrives, for the test to wait on.
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "ThostFtdcMdApi.h"
#include "ThostFtdcTraderApi.h"
#include "platform/ctp/testing/event_log.h"
#include "platform/simfront/field_text.h"
#include "platform/simfront/gbk_text.h"

namespace lingchuan::simfront {

// Defaults used by tests that do not name their own account.
struct Credentials {
    std::string broker = "9999";
    std::string investor = "000001";
    std::string password = "pw-one";
};

// The product info is fixed; everything else comes from the credentials, truncated or padded by
// SetField to the field sizes.
inline CThostFtdcReqUserLoginField LoginRequest(const Credentials &who) {
    CThostFtdcReqUserLoginField login{};
    SetField(login.BrokerID, who.broker);
    SetField(login.UserID, who.investor);
    SetField(login.Password, who.password);
    SetField(login.UserProductInfo, "SFITTrader");
    return login;
}

// A null info prints as "none"; otherwise only the numeric error id is printed, so log lines
// compare as plain text such as "login 0".
inline std::string ErrorOf(const CThostFtdcRspInfoField *info) {
    return info ? std::to_string(info->ErrorID) : "none";
}

// Suffix that marks the final response of a series in the log.
inline std::string Last(bool isLast) { return isLast ? " last" : ""; }

class TraderClient : public CThostFtdcTraderSpi {
public:
    // Topic subscriptions are made here, before Start calls Init, because the API takes them only
    // before Init. The private topic follows the caller's resume mode; the public topic is always
    // quick.
    explicit TraderClient(Credentials who, THOST_TE_RESUME_TYPE resume = THOST_TERT_QUICK) : who_(std::move(who)) {
        api_ = CThostFtdcTraderApi::CreateFtdcTraderApi();
        api_->RegisterSpi(this);
        api_->SubscribePrivateTopic(resume);
        api_->SubscribePublicTopic(THOST_TERT_QUICK);
    }
    ~TraderClient() override { api_->Release(); }

    // The front is taken by value so data() gives the non-const char pointer that RegisterFront
    // wants.
    void Start(std::string front) {
        api_->RegisterFront(front.data());
        api_->Init();
    }
    CThostFtdcTraderApi &api() { return *api_; }

    void OnFrontConnected() override {
        log.Add("connected");
        auto login = LoginRequest(who_);
        // Request ids start at 1 and count up per connection attempt; the logged number is
        // ReqUserLogin's return code, where 0 means sent.
        log.Add("login sent " + std::to_string(api_->ReqUserLogin(&login, ++requestId_)));
    }
    void OnFrontDisconnected(int nReason) override { log.Add("disconnected " + std::to_string(nReason)); }
    void OnHeartBeatWarning(int) override { log.Add("heartbeat warning"); }
    void OnRspUserLogin(CThostFtdcRspUserLoginField *answer, CThostFtdcRspInfoField *info, int, bool) override {
        // The answer is stored before the log line, so a test that has waited for "login" can read
        // lastLogin().
        if (answer) {
            std::lock_guard lock(mutex_);
            lastLogin_ = *answer;
        }
        // Only a nonzero error id replaces lastError, so a successful login leaves an earlier
        // message in place.
        if (info && info->ErrorID != 0) SetLastError(*info);
        log.Add("login " + ErrorOf(info));
    }
    void OnRspOrderInsert(CThostFtdcInputOrderField *order, CThostFtdcRspInfoField *info, int id,
                          bool isLast) override {
        // Unlike the login handler, any present info is stored here, whatever its error id.
        if (info) SetLastError(*info);
        log.Add("rsp insert " + ErrorOf(info) + " " + std::to_string(id) + " " +
                (order ? FieldText(order->InstrumentID) : "null") + Last(isLast));
    }
    void OnErrRtnOrderInsert(CThostFtdcInputOrderField *order, CThostFtdcRspInfoField *info) override {
        log.Add("err rtn insert " + ErrorOf(info) + " " + (order ? FieldText(order->InstrumentID) : "null"));
    }
    void OnRtnOrder(CThostFtdcOrderField *order) override {
        // The order status is a single character appended as it is, e.g. "rtn order 3 rb2501".
        log.Add(std::string("rtn order ") + order->OrderStatus + " " + FieldText(order->InstrumentID));
    }
    void OnRtnTrade(CThostFtdcTradeField *trade) override {
        log.Add("rtn trade " + FieldText(trade->InstrumentID) + " " + std::to_string(trade->Volume) + "@" +
                std::to_string(static_cast<int>(trade->Price)));
    }
    void OnRspQryTradingAccount(CThostFtdcTradingAccountField *account, CThostFtdcRspInfoField *info, int,
                                bool isLast) override {
        // Accounts accumulate over every query answer and are never cleared, so repeated queries
        // add duplicates.
        if (account) {
            std::lock_guard lock(mutex_);
            accounts_.push_back(*account);
        }
        log.Add(std::string("account ") + (account ? FieldText(account->AccountID) : "null") + " " +
                ErrorOf(info) + Last(isLast));
    }
    void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField *position, CThostFtdcRspInfoField *info, int,
                                  bool isLast) override {
        log.Add(std::string("position ") +
                (position ? FieldText(position->InstrumentID) + " " + std::to_string(position->Position) : "null") +
                " " + ErrorOf(info) + Last(isLast));
    }
    void OnRspError(CThostFtdcRspInfoField *info, int id, bool isLast) override {
        log.Add("error " + ErrorOf(info) + " " + std::to_string(id) + Last(isLast));
    }

    // Builds a limit, good-for-day, any-volume order that is triggered immediately. The request id
    // is the caller's, separate from the login counter, and ReqOrderInsert's return code is passed
    // back.
    int PlaceOrder(const char *contract, char direction, char offset, double price, int volume, int requestId) {
        CThostFtdcInputOrderField order{};
        SetField(order.BrokerID, who_.broker);
        SetField(order.InvestorID, who_.investor);
        SetField(order.UserID, who_.investor);
        SetField(order.InstrumentID, contract);
        order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
        order.Direction = direction;
        // Only the first entry of the combined offset and hedge flags is set; the rest stay zero.
        order.CombOffsetFlag[0] = offset;
        order.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
        order.LimitPrice = price;
        order.VolumeTotalOriginal = volume;
        order.TimeCondition = THOST_FTDC_TC_GFD;
        order.VolumeCondition = THOST_FTDC_VC_AV;
        order.MinVolume = 1;
        order.ContingentCondition = THOST_FTDC_CC_Immediately;
        order.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
        return api_->ReqOrderInsert(&order, requestId);
    }

    // Returns a copy; before any login answer arrives, it is the zeroed initial record.
    CThostFtdcRspUserLoginField lastLogin() {
        std::lock_guard lock(mutex_);
        return lastLogin_;
    }
    std::vector<CThostFtdcTradingAccountField> accounts() {
        std::lock_guard lock(mutex_);
        return accounts_;
    }
    std::string lastError() {
        std::lock_guard lock(mutex_);
        return lastError_;
    }

    ctp::EventLog log;

private:
    // Error messages arrive GBK-encoded and are stored as UTF-8 so tests can compare them with
    // literal text.
    void SetLastError(const CThostFtdcRspInfoField &info) {
        std::lock_guard lock(mutex_);
        lastError_ = GbkToUtf8(FieldText(info.ErrorMsg));
    }

    Credentials who_;
    CThostFtdcTraderApi *api_ = nullptr;
    // Used only for login requests, incremented on each connection.
    int requestId_ = 0;
    std::mutex mutex_;
    CThostFtdcRspUserLoginField lastLogin_{};
    std::vector<CThostFtdcTradingAccountField> accounts_;
    std::string lastError_;
};

class MdClient : public CThostFtdcMdSpi {
public:
    explicit MdClient(Credentials who) : who_(std::move(who)) {
        api_ = CThostFtdcMdApi::CreateFtdcMdApi();
        api_->RegisterSpi(this);
    }
    ~MdClient() override { api_->Release(); }

    // With logIn false the client only connects, letting a test see how the front treats a session
    // that never logs in.
    void Start(std::string front, bool logIn = true) {
        logIn_ = logIn;
        api_->RegisterFront(front.data());
        api_->Init();
    }
    CThostFtdcMdApi &api() { return *api_; }

    // The codes are taken by value because the API wants non-const char pointers; ids point into
    // codes and stay valid for the call.
    int Subscribe(std::vector<std::string> codes) {
        std::vector<char *> ids;
        for (auto &code : codes) ids.push_back(code.data());
        return api_->SubscribeMarketData(ids.data(), static_cast<int>(ids.size()));
    }
    int Unsubscribe(std::vector<std::string> codes) {
        std::vector<char *> ids;
        for (auto &code : codes) ids.push_back(code.data());
        return api_->UnSubscribeMarketData(ids.data(), static_cast<int>(ids.size()));
    }

    void OnFrontConnected() override {
        log.Add("connected");
        if (!logIn_) return;
        auto login = LoginRequest(who_);
        // The market-data login always uses request id 1, and its return code is not logged.
        api_->ReqUserLogin(&login, 1);
    }
    void OnFrontDisconnected(int nReason) override { log.Add("disconnected " + std::to_string(nReason)); }
    void OnRspUserLogin(CThostFtdcRspUserLoginField *, CThostFtdcRspInfoField *info, int, bool) override {
        log.Add("login " + ErrorOf(info));
    }
    void OnRspSubMarketData(CThostFtdcSpecificInstrumentField *instrument, CThostFtdcRspInfoField *info, int,
                            bool isLast) override {
        log.Add("sub " + (instrument ? FieldText(instrument->InstrumentID) : "null") + " " + ErrorOf(info) +
                Last(isLast));
    }
    void OnRspUnSubMarketData(CThostFtdcSpecificInstrumentField *instrument, CThostFtdcRspInfoField *info, int,
                              bool isLast) override {
        log.Add("unsub " + (instrument ? FieldText(instrument->InstrumentID) : "null") + " " + ErrorOf(info) +
                Last(isLast));
    }
    // The tick is copied and the lock released before logging, so ticks() already holds it once
    // "tick" appears in the log.
    void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField *data) override {
        {
            std::lock_guard lock(mutex_);
            ticks_.push_back(*data);
        }
        log.Add("tick " + FieldText(data->InstrumentID));
    }

    // Returns a copy so the caller can read it while callbacks keep appending.
    std::vector<CThostFtdcDepthMarketDataField> ticks() {
        std::lock_guard lock(mutex_);
        return ticks_;
    }

    ctp::EventLog log;

private:
    Credentials who_;
    CThostFtdcMdApi *api_ = nullptr;
    bool logIn_ = true;
    std::mutex mutex_;
    std::vector<CThostFtdcDepthMarketDataField> ticks_;
};

}  // namespace lingchuan::simfront
