#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/ports/http_client.h"
#include "core/testing/local_http_server.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

using testing::LocalHttpServer;
using testing::ReadLogLines;
using testing::ScopedTestFolders;

// The reasons of the log's lines "Exception:" + url + ": " + reason.
std::vector<std::string> ExceptionReasons(const ScopedTestFolders& folders, const std::string& url) {
    std::vector<std::string> reasons;
    const std::string prefix = "Exception:" + url + ": ";
    for (const std::string& line : ReadLogLines(folders.logFile()))
        if (line.size() > 9 && line.substr(9).starts_with(prefix)) reasons.push_back(line.substr(9 + prefix.size()));
    return reasons;
}

int ExceptionLines(const ScopedTestFolders& folders, const std::string& url) {
    return static_cast<int>(ExceptionReasons(folders, url).size());
}

TEST(HttpGetTextTest, AnswerBodyComesBackAndFailuresGiveEmptyTextWithOneLogLine) {
    ScopedTestFolders folders;
    LocalHttpServer server;
    server.Answer("/versionInfo.php", 200, "1,x,2.1,118,/packages/update118.zip");
    server.Answer("/broken", 500, "oops");
    server.Hang("/slow");

    const std::string query = server.Url("/versionInfo.php?clientType=4&status=1&buildVersion=117");
    EXPECT_EQ(HttpGetText(query), "1,x,2.1,118,/packages/update118.zip");
    EXPECT_EQ(server.requests().front(), "/versionInfo.php?clientType=4&status=1&buildVersion=117");

    // Each failure is logged once, with the reason the transfer gave.
    const struct {
        std::string url;
        int timeoutMs;
        std::string reason;  // a part of the logged reason
    } failures[] = {
        {server.Url("/missing"), kHttpReadTimeoutMs, "HTTP status 404"},
        {server.Url("/broken"), kHttpReadTimeoutMs, "HTTP status 500"},
        {server.Url("/slow"), 300, "time"},                     // no answer within the read time-out
        {"http://127.0.0.1:1/", kHttpReadTimeoutMs, "onnect"},  // nobody listens
        {"file:///etc/passwd", kHttpReadTimeoutMs, "rotocol"},  // not an HTTP address
        {"not a url", kHttpReadTimeoutMs, "URL"},
    };
    for (const auto& f : failures) {
        EXPECT_EQ(HttpGetText(f.url, f.timeoutMs), "") << f.url;
        const std::vector<std::string> reasons = ExceptionReasons(folders, f.url);
        ASSERT_EQ(reasons.size(), 1u) << f.url;
        EXPECT_NE(reasons[0].find(f.reason), std::string::npos) << f.url << ": " << reasons[0];
    }
    EXPECT_EQ(ExceptionLines(folders, query), 0);
}

TEST(HttpGetTextTest, InstalledClientIsUsed) {
    ScopedTestFolders folders;
    class Canned final : public HttpClient {
    public:
        using HttpClient::Get;
        HttpResponse Get(const std::string& url, const HttpLimits& limits) override {
            seen = url;
            given = limits;
            return HttpResponse{true, 200, "0", {}};
        }
        std::string seen;
        HttpLimits given;
    } canned;
    SetHttpClient(&canned);
    EXPECT_EQ(HttpGetText("http://update.example/versionInfo.php", kUpdaterHttpReadTimeoutMs), "0");
    SetHttpClient(nullptr);
    EXPECT_EQ(canned.seen, "http://update.example/versionInfo.php");
    EXPECT_EQ(canned.given.readTimeoutMs, 8000);
    EXPECT_EQ(canned.given.totalTimeoutMs, 8000);  // the query as a whole
    EXPECT_EQ(canned.given.maxBodyBytes, kTextAnswerLimit);
}

// An answer that trickles in, or that has no end, is cut by the whole-request
// limit and the size bound: the query never stays busy beyond its time-out.
TEST(HttpGetTextTest, SlowOrEndlessAnswersAreCutByTheirLimits) {
    ScopedTestFolders folders;
    LocalHttpServer server;
    server.Drip("/trickle", std::string(1000, '0'), std::chrono::milliseconds(100));  // 100 s in all
    server.Drip("/endless", std::string(kTextAnswerLimit + 1, '0'), std::chrono::milliseconds(0));
    server.Answer("/announced", 200, std::string(kTextAnswerLimit + 1, '0'));
    server.Answer("/bound", 200, std::string(kTextAnswerLimit, '0'));
    server.Drip("/bound-unannounced", std::string(kTextAnswerLimit, '0'), std::chrono::milliseconds(0));

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(HttpGetText(server.Url("/trickle"), 600), "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(ExceptionLines(folders, server.Url("/trickle")), 1);
    for (const char* path : {"/endless", "/announced"}) {
        EXPECT_EQ(HttpGetText(server.Url(path)), "") << path;
        EXPECT_EQ(ExceptionLines(folders, server.Url(path)), 1) << path;
    }
    for (const char* path : {"/bound", "/bound-unannounced"})
        EXPECT_EQ(HttpGetText(server.Url(path)).size(), kTextAnswerLimit) << path;

    // A download has its own, larger bounds; a trickle within them arrives.
    server.Drip("/small-trickle", "abc", std::chrono::milliseconds(50));
    const HttpResponse download = GetHttpClient().Get(server.Url("/small-trickle"), kUpdaterHttpReadTimeoutMs);
    EXPECT_TRUE(download.ok) << download.error;
    EXPECT_EQ(download.body, "abc");
    const HttpResponse cut = GetHttpClient().Get(server.Url("/trickle"), HttpLimits{1000, 300, kDownloadSizeLimit});
    EXPECT_FALSE(cut.ok);
    const HttpResponse large =
        GetHttpClient().Get(server.Url("/endless"), HttpLimits{1000, 10000, 1000});
    EXPECT_FALSE(large.ok);
    EXPECT_EQ(large.error, "answer of more than 1000 bytes");
}

// A download that trickles (a byte every 50 ms never trips the read
// time-out) ends at the stall limit; one that brings enough in every span
// arrives.
TEST(HttpClientTest, ADownloadThatTricklesEndsAtTheStallLimit) {
    LocalHttpServer server;
    server.Drip("/trickle", std::string(400, 'z'), std::chrono::milliseconds(50));  // 20 bytes a second
    server.Drip("/steady", std::string(30, 'z'), std::chrono::milliseconds(10));
    HttpLimits limits{2000, 60000, kDownloadSizeLimit};
    limits.stallMs = 400;
    limits.stallBytes = 16;
    const auto started = std::chrono::steady_clock::now();
    const HttpResponse stalled = GetHttpClient().Get(server.Url("/trickle"), limits);
    EXPECT_FALSE(stalled.ok);
    EXPECT_EQ(stalled.error, "stalled");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));

    const HttpResponse steady = GetHttpClient().Get(server.Url("/steady"), limits);
    EXPECT_TRUE(steady.ok) << steady.error;
    EXPECT_EQ(steady.body.size(), 30u);
}

// A cancel from another thread ends a transfer that would otherwise go on
// for minutes.
TEST(HttpClientTest, ACancelEndsTheTransfer) {
    LocalHttpServer server;
    server.Drip("/long", std::string(3000, 'z'), std::chrono::milliseconds(50));  // 150 s in all
    std::atomic<bool> cancel{false};
    HttpLimits limits{8000, kDownloadTimeLimitMs, kDownloadSizeLimit};
    limits.cancel = &cancel;
    std::thread canceller([&] {
        // Once the transfer is under way.
        while (server.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        cancel.store(true);
    });
    const auto started = std::chrono::steady_clock::now();
    const HttpResponse response = GetHttpClient().Get(server.Url("/long"), limits);
    canceller.join();
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.error, "cancelled");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

}  // namespace
}  // namespace lingchuan
