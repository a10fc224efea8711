#pragma once
// An in-process fake of the CTP market-data API for quolink's tests: it writes
// every set-up call to a journal shared with the test, remembers the spi and
// the last request, and answers every request with a result the test chooses.
#include <mutex>
#include <optional>
#include <string>

#include "gateway/testing/call_journal.h"
#include "platform/ctp/testing/md_api_stub.h"

namespace lingchuan::quolink::testing {

struct SeenRequest {
    std::string name;
    const void *argument;  // the request structure or the array of codes
    int number;            // the request id or the count of codes
    bool operator==(const SeenRequest &) const = default;
};

class RecordingMdApi : public ctp::MdApiStub {
public:
    RecordingMdApi(std::string name, gateway::testing::CallJournal &journal)
        : name_(std::move(name)), journal_(journal) {}

    CThostFtdcMdSpi *Spi() const { return spi_; }
    void SetResult(int result) { result_ = result; }
    std::optional<SeenRequest> LastRequest() const {
        std::lock_guard lock(mutex_);
        return lastRequest_;
    }

    void Release() override { Note("Release"); }
    void Init() override { Note("Init"); }
    void RegisterFront(char *address) override { Note(std::string("RegisterFront ") + address); }
    void RegisterSpi(CThostFtdcMdSpi *spi) override {
        spi_ = spi;
        Note(spi != nullptr ? "RegisterSpi" : "RegisterSpi null");
    }
    int ReqUserLogin(CThostFtdcReqUserLoginField *field, int id) override { return Seen("ReqUserLogin", field, id); }
    int SubscribeMarketData(char *codes[], int count) override { return Seen("SubscribeMarketData", codes, count); }
    int UnSubscribeMarketData(char *codes[], int count) override {
        return Seen("UnSubscribeMarketData", codes, count);
    }

private:
    void Note(const std::string &what) { journal_.Add(name_ + " " + what); }
    int Seen(const char *name, const void *argument, int number) {
        std::lock_guard lock(mutex_);
        lastRequest_ = SeenRequest{name, argument, number};
        return result_;
    }

    std::string name_;
    gateway::testing::CallJournal &journal_;
    CThostFtdcMdSpi *spi_ = nullptr;
    int result_ = 0;
    mutable std::mutex mutex_;
    std::optional<SeenRequest> lastRequest_;
};

}  // namespace lingchuan::quolink::testing
