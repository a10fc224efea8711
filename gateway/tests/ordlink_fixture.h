#pragma once
// A fixture for ordlink's exports: every DllInit gets a new RecordingTraderApi
// (api1, api2, ...), and the module state is put back afterwards (API
// released, every handler slot empty, no front, topic modes 0).
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gateway/ordlink.h"
#include "gateway/testing/call_journal.h"
#include "gateway/tests/recording_trader_api.h"
#include "platform/ctp/ctp_api_factory.h"

namespace lingchuan::ordlink::testing {

inline void ClearAllHandlers() {
#define ORDLINK_TEST_CLEAR(Name, Shape, Field, Forwarded) Callback##Name(nullptr);
    ORDLINK_CALLBACKS(ORDLINK_TEST_CLEAR)
#undef ORDLINK_TEST_CLEAR
}

class OrdlinkTest : public ::testing::Test {
protected:
    OrdlinkTest()
        : factory_([this](const char *flowPath) -> CThostFtdcTraderApi * {
              flowPaths_.emplace_back(flowPath);
              const std::string name = "api" + std::to_string(apis_.size() + 1);
              journal_.Add("create " + name);
              apis_.push_back(std::make_unique<RecordingTraderApi>(name, journal_));
              if (prepareApi_) {
                  prepareApi_(*apis_.back());
              }
              return apis_.back().get();
          }) {}

    ~OrdlinkTest() override {
        DllRelease();
        ClearAllHandlers();
        RegisterFront(nullptr);
        SubscribePublicTopic(0);
        SubscribePrivateTopic(0);
    }

    RecordingTraderApi &Api(std::size_t index) { return *apis_.at(index); }
    RecordingTraderApi &LatestApi() { return *apis_.back(); }

    gateway::testing::CallJournal journal_;
    std::function<void(RecordingTraderApi &)> prepareApi_;  // applied to every new fake
    std::deque<std::unique_ptr<RecordingTraderApi>> apis_;
    std::deque<std::string> flowPaths_;
    ctp::ScopedTraderApiFactory factory_;
};

}  // namespace lingchuan::ordlink::testing
