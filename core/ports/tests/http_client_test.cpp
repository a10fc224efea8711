#include <gtest/gtest.h>

#include <chrono>

#include "core/ports/http_client.h"
#include "core/testing/local_http_server.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

using testing::LocalHttpServer;
using testing::ReadLogLines;
using testing::ScopedTestFolders;

int ExceptionLines(const ScopedTestFolders& folders, const std::string& url) {
    int count = 0;
    for (const std::string& line : ReadLogLines(folders.logFile()))
        if (line.size() > 9 && line.substr(9) == "Exception:" + url) ++count;
    return count;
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

    const struct {
        std::string url;
        int timeoutMs;
    } failures[] = {
        {server.Url("/missing"), kHttpReadTimeoutMs},  // 404
        {server.Url("/broken"), kHttpReadTimeoutMs},   // 500
        {server.Url("/slow"), 300},                    // no answer within the read time-out
        {"http://127.0.0.1:1/", kHttpReadTimeoutMs},   // nobody listens
        {"file:///etc/passwd", kHttpReadTimeoutMs},    // not an HTTP address
        {"not a url", kHttpReadTimeoutMs},
    };
    for (const auto& f : failures) {
        EXPECT_EQ(HttpGetText(f.url, f.timeoutMs), "") << f.url;
        EXPECT_EQ(ExceptionLines(folders, f.url), 1) << f.url;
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

}  // namespace
}  // namespace lingchuan
