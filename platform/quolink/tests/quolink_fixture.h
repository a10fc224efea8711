#pragma once
// A fixture for quolink's exports: every DllInit gets a new RecordingMdApi
// (api1, api2, ...), and the module state is put back afterwards (API
// released, every handler slot empty, no front).
#include <deque>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gateway/testing/call_journal.h"
#include "platform/ctp/ctp_api_factory.h"
#include "platform/quolink/tests/recording_md_api.h"
#include "quolink/quolink.h"

namespace lingchuan::quolink::testing {

inline void ClearAllHandlers() {
#define QUOLINK_TEST_CLEAR(Name, Shape, Field) Callback##Name(nullptr);
    QUOLINK_CALLBACKS(QUOLINK_TEST_CLEAR)
#undef QUOLINK_TEST_CLEAR
}

class QuolinkTest : public ::testing::Test {
protected:
    QuolinkTest()
        : factory_([this](const char *flowPath, bool udp, bool multicast) -> CThostFtdcMdApi * {
              const std::string name = "api" + std::to_string(apis_.size() + 1);
              journal_.Add("create " + name + " flow '" + flowPath + "'" + (udp ? " udp" : "") +
                           (multicast ? " multicast" : ""));
              apis_.push_back(std::make_unique<RecordingMdApi>(name, journal_));
              return apis_.back().get();
          }) {}

    ~QuolinkTest() override {
        DllRelease();
        ClearAllHandlers();
        RegisterFront(nullptr);
    }

    RecordingMdApi &Api(std::size_t index) { return *apis_.at(index); }
    RecordingMdApi &LatestApi() { return *apis_.back(); }

    gateway::testing::CallJournal journal_;
    std::deque<std::unique_ptr<RecordingMdApi>> apis_;
    ctp::ScopedMdApiFactory factory_;
};

}  // namespace lingchuan::quolink::testing
