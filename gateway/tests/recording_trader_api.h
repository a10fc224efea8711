#pragma once
// An in-process fake of the CTP trader API for ordlink's tests. It writes
// every set-up call to a journal shared with the test ("<name> Init", ...),
// remembers the spi it was given and the last request, answers every request
// with a result the test chooses, and can run an action on a thread of its
// own once started, as the real API calls its spi on its own thread.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "gateway/testing/call_journal.h"
#include "platform/ctp/testing/trader_api_stub.h"

namespace lingchuan::ordlink::testing {

struct SeenRequest {
    std::string name;
    const void *field;
    int requestId;
    bool operator==(const SeenRequest &) const = default;
};

class RecordingTraderApi : public ctp::TraderApiStub {
public:
    RecordingTraderApi(std::string name, gateway::testing::CallJournal &journal)
        : name_(std::move(name)), journal_(journal) {}
    ~RecordingTraderApi() override { JoinWorker(); }

    CThostFtdcTraderSpi *Spi() const { return spi_; }
    void SetResult(int result) { result_ = result; }
    std::optional<SeenRequest> LastRequest() const {
        std::lock_guard lock(mutex_);
        return lastRequest_;
    }
    // Run on the fake's own thread once Init is called.
    void OnStart(std::function<void(CThostFtdcTraderSpi *)> action) { onStart_ = std::move(action); }

    void Release() override {
        Note("Release");
        JoinWorker();
    }
    void Init() override {
        Note("Init");
        if (onStart_) {
            worker_ = std::thread([this] { onStart_(spi_); });
        }
    }
    int Join() override {
        Note("Join");
        return result_;
    }
    void RegisterFront(char *address) override { Note(std::string("RegisterFront ") + address); }
    void RegisterSpi(CThostFtdcTraderSpi *spi) override {
        spi_ = spi;
        Note(spi != nullptr ? "RegisterSpi" : "RegisterSpi null");
    }
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE type) override {
        Note("SubscribePublicTopic " + std::to_string(type));
    }
    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE type) override {
        Note("SubscribePrivateTopic " + std::to_string(type));
    }

    int ReqUserLogin(CThostFtdcReqUserLoginField *f, int id) override { return Seen("ReqUserLogin", f, id); }
    int ReqUserLogout(CThostFtdcUserLogoutField *f, int id) override { return Seen("ReqUserLogout", f, id); }
    int ReqAuthenticate(CThostFtdcReqAuthenticateField *f, int id) override {
        return Seen("ReqAuthenticate", f, id);
    }
    int ReqOrderInsert(CThostFtdcInputOrderField *f, int id) override { return Seen("ReqOrderInsert", f, id); }
    int ReqOrderAction(CThostFtdcInputOrderActionField *f, int id) override {
        return Seen("ReqOrderAction", f, id);
    }
    int ReqQryOrder(CThostFtdcQryOrderField *f, int id) override { return Seen("ReqQryOrder", f, id); }
    int ReqQryInstrument(CThostFtdcQryInstrumentField *f, int id) override {
        return Seen("ReqQryInstrument", f, id);
    }
    int ReqQryTradingAccount(CThostFtdcQryTradingAccountField *f, int id) override {
        return Seen("ReqQryTradingAccount", f, id);
    }
    int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField *f, int id) override {
        return Seen("ReqQryInvestorPosition", f, id);
    }

private:
    void Note(const std::string &what) { journal_.Add(name_ + " " + what); }
    int Seen(const char *name, const void *field, int requestId) {
        std::lock_guard lock(mutex_);
        lastRequest_ = SeenRequest{name, field, requestId};
        return result_;
    }
    void JoinWorker() {
        if (worker_.joinable()) {
            worker_.join();
        }
    }

    std::string name_;
    gateway::testing::CallJournal &journal_;
    CThostFtdcTraderSpi *spi_ = nullptr;
    int result_ = 0;
    mutable std::mutex mutex_;
    std::optional<SeenRequest> lastRequest_;
    std::function<void(CThostFtdcTraderSpi *)> onStart_;
    std::thread worker_;
};

}  // namespace lingchuan::ordlink::testing
