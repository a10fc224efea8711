// Our trader API against a raw front played by the test: connection events,
// reconnects, heartbeats and malformed frames from the front.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "ThostFtdcTraderApi.h"
#include "platform/ctp/api_options.h"
#include "platform/ctp/front_connection.h"
#include "platform/ctp/socket_util.h"
#include "platform/ctp/testing/event_log.h"
#include "platform/ctp/wire_bodies.h"

namespace lingchuan::ctp {
namespace {

using namespace std::chrono_literals;

// Short intervals so reconnects and warnings come quickly. The heartbeat time-out
// stays long unless a test is about it: on a loaded machine a silent raw front
// would otherwise time out before the event a test waits for.
ApiOptions FastOptions(std::chrono::milliseconds heartbeatTimeout = 30s) {
    ApiOptions options;
    // The reconnect and heartbeat intervals stay short so that a drop, a reconnect or a warning
    // happens well inside a WaitFor deadline.
    options.reconnectInterval = 50ms;
    options.connectTimeout = 1000ms;
    options.heartbeatInterval = 50ms;
    options.heartbeatWarning = 200ms;
    options.heartbeatTimeout = heartbeatTimeout;
    options.sendTimeout = 1000ms;
    return options;
}

// A listening socket on a free loopback port; the test accepts and writes by hand.
class RawFront {
public:
    // The zeroed address leaves port 0, so the kernel picks a free port, and getsockname reads it
    // back. EXPECT is used because ASSERT cannot return from a constructor.
    RawFront() : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(listener_.get(), reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_.get(), 8), 0);
        socklen_t length = sizeof address;
        ::getsockname(listener_.get(), reinterpret_cast<sockaddr *>(&address), &length);
        port_ = ntohs(address.sin_port);
    }

    std::string address() const { return "tcp://127.0.0.1:" + std::to_string(port_); }

    // The next connection, or an invalid fd after the deadline.
    UniqueFd Accept(std::chrono::milliseconds deadline = 10s) {
        pollfd pfd{listener_.get(), POLLIN, 0};
        // Any result other than exactly one ready fd, whether a timeout or an error, gives an
        // invalid fd. The accepted socket is blocking, which ReadFrame relies on.
        if (::poll(&pfd, 1, static_cast<int>(deadline.count())) != 1) return {};
        return UniqueFd(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    }

    // Reads one frame header and body from a blocking socket.
    static bool ReadFrame(int fd, wire::Frame &frame) {
        // A fresh decoder on each call, fed one byte at a time, never consumes bytes past the end
        // of the frame, so the next frame stays on the socket for the next call.
        wire::FrameDecoder decoder(wire::Channel::kTrade, wire::Side::kFront);
        char byte;
        for (;;) {
            pollfd pfd{fd, POLLIN, 0};
            if (::poll(&pfd, 1, 10000) != 1 || ::recv(fd, &byte, 1, 0) != 1) return false;
            decoder.Append(&byte, 1);
            const auto status = decoder.Next(frame);
            if (status == wire::FrameDecoder::Status::kFrame) return true;
            if (status == wire::FrameDecoder::Status::kError) return false;
        }
    }

private:
    UniqueFd listener_;
    std::uint16_t port_ = 0;
};

// Turns each callback into a text line. Errors read "error <ErrorID> <requestId> <isLast>", with
// -1 for a null info. For example, a zeroed last error reads "error 0 0 1".
class RecordingSpi : public CThostFtdcTraderSpi {
public:
    void OnFrontConnected() override { log.Add("connected"); }
    void OnFrontDisconnected(int nReason) override { log.Add("disconnected " + std::to_string(nReason)); }
    void OnHeartBeatWarning(int) override { log.Add("heartbeat warning"); }
    void OnRspError(CThostFtdcRspInfoField *info, int nRequestID, bool bIsLast) override {
        log.Add("error " + std::to_string(info ? info->ErrorID : -1) + " " + std::to_string(nRequestID) + " " +
                std::to_string(bIsLast));
    }
    EventLog log;
};

// An API object that is released at the end of the test.
struct ApiHandle {
    // Comes from the static creator. A test that releases the API itself sets api to null first,
    // so the destructor does not release it a second time.
    CThostFtdcTraderApi *api = CThostFtdcTraderApi::CreateFtdcTraderApi();
    ~ApiHandle() {
        if (api) api->Release();
    }
};

class FrontConnectionTestBase : public ::testing::Test {
protected:
    explicit FrontConnectionTestBase(const ApiOptions &options) : options_(options) {}

    // Members are built in order and destroyed in reverse. The options are in effect before
    // handle_ creates the API, and the API is released while spi_, front_ and the options still
    // exist.
    ScopedApiOptions options_;
    RawFront front_;
    RecordingSpi spi_;
    ApiHandle handle_;

    // The spi is registered before Init, so the first connection event already has a target.
    void StartApi() {
        std::string address = front_.address();
        handle_.api->RegisterSpi(&spi_);
        handle_.api->RegisterFront(address.data());
        handle_.api->Init();
    }
};

class FrontConnectionTest : public FrontConnectionTestBase {
protected:
    FrontConnectionTest() : FrontConnectionTestBase(FastOptions()) {}
};

class SilentFrontTest : public FrontConnectionTestBase {
protected:
    SilentFrontTest() : FrontConnectionTestBase(FastOptions(800ms)) {}
};

// Before Init no connection exists, so each request is refused with -1.
TEST_F(FrontConnectionTest, RequestsFailWithoutAConnection) {
    CThostFtdcReqUserLoginField login{};
    CThostFtdcQryTradingAccountField query{};
    EXPECT_EQ(handle_.api->ReqUserLogin(&login, 1), -1);
    EXPECT_EQ(handle_.api->ReqQryTradingAccount(&query, 2), -1);
    EXPECT_STREQ(handle_.api->GetTradingDay(), "");
}

TEST_F(FrontConnectionTest, SendsTheTopicsFirstAndRequestsAfterwards) {
    // Both set before StartApi, so the first connection already carries them.
    handle_.api->SubscribePrivateTopic(THOST_TERT_QUICK);
    handle_.api->SubscribePublicTopic(THOST_TERT_RESUME);
    StartApi();
    UniqueFd peer = front_.Accept();
    ASSERT_TRUE(peer.valid());
    wire::Frame frame;
    ASSERT_TRUE(RawFront::ReadFrame(peer.get(), frame));
    wire::TopicsBody topics{};
    ASSERT_TRUE(wire::DecodeValid(frame, topics));
    EXPECT_EQ(topics.privateResume, THOST_TERT_QUICK);
    EXPECT_EQ(topics.publicResume, THOST_TERT_RESUME);

    // Sends only after the connected event. The null login returns -1 and sends nothing, so the
    // next frame that is not a heartbeat must be request 42.
    ASSERT_TRUE(spi_.log.WaitFor("connected"));
    CThostFtdcReqUserLoginField login{};
    std::strcpy(login.UserID, "000001");
    EXPECT_EQ(handle_.api->ReqUserLogin(&login, 42), 0);
    EXPECT_EQ(handle_.api->ReqUserLogin(nullptr, 43), -1);
    // Heartbeats may arrive before the request, so they are skipped.
    do {
        ASSERT_TRUE(RawFront::ReadFrame(peer.get(), frame));
    } while (frame.type == wire::MessageType::kHeartbeat);
    wire::RequestBody<CThostFtdcReqUserLoginField> request{};
    ASSERT_TRUE(wire::DecodeValid(frame, request));
    EXPECT_EQ(request.requestId, 42);
    EXPECT_STREQ(request.field.UserID, "000001");
}

TEST_F(FrontConnectionTest, MalformedFrameFromTheFrontDropsAndReconnects) {
    StartApi();
    UniqueFd first = front_.Accept();
    ASSERT_TRUE(spi_.log.WaitFor("connected"));
    // Bytes that cannot form a frame make the API drop the link with the bad-message reason and
    // then reconnect on its own.
    const std::string garbage = "this is not a frame at all";
    ASSERT_EQ(::send(first.get(), garbage.data(), garbage.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(garbage.size()));
    ASSERT_TRUE(spi_.log.WaitFor("disconnected " + std::to_string(kReasonBadMessage)));
    UniqueFd second = front_.Accept();
    ASSERT_TRUE(second.valid());
    EXPECT_TRUE(spi_.log.WaitFor("connected", 2));
}

// isLast = 7 is no valid flag. The frame is rejected before any callback runs, so no error line
// with those values may appear.
TEST_F(FrontConnectionTest, AnswerWithBadFlagsDropsTheConnection) {
    StartApi();
    UniqueFd peer = front_.Accept();
    ASSERT_TRUE(spi_.log.WaitFor("connected"));
    auto body = wire::ZeroedBody<wire::ErrorResponseBody>();
    body.isLast = 7;
    const std::string frame = wire::EncodeBody(wire::MessageType::kRspError, body);
    ::send(peer.get(), frame.data(), frame.size(), MSG_NOSIGNAL);
    ASSERT_TRUE(spi_.log.WaitFor("disconnected " + std::to_string(kReasonBadMessage)));
    EXPECT_EQ(spi_.log.Count("error 0 0 1"), 0);
}

TEST_F(FrontConnectionTest, ClosedFrontIsAReadFailureAndTheApiComesBack) {
    StartApi();
    {
        // first closes when this block ends, and the API sees that as a read failure.
        UniqueFd first = front_.Accept();
        ASSERT_TRUE(spi_.log.WaitFor("connected"));
    }
    ASSERT_TRUE(spi_.log.WaitFor("disconnected " + std::to_string(kReasonReadFailed)));
    CThostFtdcReqUserLoginField login{};
    UniqueFd second = front_.Accept();
    ASSERT_TRUE(second.valid());
    ASSERT_TRUE(spi_.log.WaitFor("connected", 2));
    // After the reconnect a request is accepted again.
    EXPECT_EQ(handle_.api->ReqUserLogin(&login, 1), 0);
}

// The front stays silent. The warning at 200 ms must come before the 800 ms time-out closes the
// link.
TEST_F(SilentFrontTest, WarnsThenTimesOut) {
    StartApi();
    UniqueFd peer = front_.Accept();
    ASSERT_TRUE(spi_.log.WaitFor("connected"));
    EXPECT_TRUE(spi_.log.WaitFor("heartbeat warning"));
    EXPECT_TRUE(spi_.log.WaitFor("disconnected " + std::to_string(kReasonHeartbeatTimeout)));
}

TEST_F(FrontConnectionTest, TriesTheNextFrontWhenOneIsDown) {
    // A port that was free a moment ago: nothing listens there.
    UniqueFd probe(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe.get(), reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe.get(), reinterpret_cast<sockaddr *>(&address), &length);
    std::string dead = "tcp://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    probe.Reset();

    // An unparsable front and the dead one are registered ahead of the live one. The API must skip
    // past both and reach front_.
    std::string bad = "not an address";
    handle_.api->RegisterFront(bad.data());
    handle_.api->RegisterFront(dead.data());
    StartApi();
    UniqueFd peer = front_.Accept();
    ASSERT_TRUE(peer.valid());
    EXPECT_TRUE(spi_.log.WaitFor("connected"));
}

// Releasing the API inside one of its own callbacks must not pull the thread
// out from under itself.
class ReleasingSpi : public CThostFtdcTraderSpi {
public:
    // Runs on the API thread. The log entry is added after Release, so the object must survive the
    // return into its own thread.
    void OnFrontConnected() override {
        api->Release();
        log.Add("released");
    }
    CThostFtdcTraderApi *api = nullptr;
    EventLog log;
};

TEST_F(FrontConnectionTest, ReleaseInsideACallbackIsSafe) {
    ReleasingSpi spi;
    // The handle is nulled so its destructor does not release the API a second time.
    spi.api = std::exchange(handle_.api, nullptr);
    std::string address = front_.address();
    spi.api->RegisterSpi(&spi);
    spi.api->RegisterFront(address.data());
    spi.api->Init();
    UniqueFd peer = front_.Accept();
    ASSERT_TRUE(spi.log.WaitFor("released"));
    // The API thread closes its socket on the way out.
    char byte;
    pollfd pfd{peer.get(), POLLIN, 0};
    // Reads until recv returns 0 or fails, which proves the peer socket was closed. Each poll has
    // 10 s to fire.
    for (;;) {
        ASSERT_EQ(::poll(&pfd, 1, 10000), 1);
        const ssize_t n = ::recv(peer.get(), &byte, 1, 0);
        if (n <= 0) break;
    }
}

// Join waits for the API thread; called where it could only deadlock it refuses.
class JoiningSpi : public RecordingSpi {
public:
    // Called from the API thread, so Join could only wait on itself.
    void OnFrontConnected() override { log.Add("join " + std::to_string(api->Join())); }
    CThostFtdcTraderApi *api = nullptr;
};

TEST_F(FrontConnectionTest, JoinRefusesWhenItCouldNeverReturn) {
    // Join before Init gives -1.
    EXPECT_EQ(handle_.api->Join(), -1);  // not started
    JoiningSpi spi;
    spi.api = handle_.api;
    std::string address = front_.address();
    handle_.api->RegisterSpi(&spi);
    handle_.api->RegisterFront(address.data());
    handle_.api->Init();
    UniqueFd peer = front_.Accept();
    EXPECT_TRUE(spi.log.WaitFor("join -1"));  // from the API thread itself
    // The spi is a local that dies before handle_ does, so the API is released here while the spi
    // still exists.
    std::exchange(handle_.api, nullptr)->Release();  // before the spi goes out of scope
}

}  // namespace
}  // namespace lingchuan::ctp
