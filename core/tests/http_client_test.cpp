/*
 * Tests HttpGetText against a local HTTP server and against a client installed with SetHttpClient.
 * A good answer returns its body unchanged. Each failure returns empty text and writes exactly one
 * log line that names the URL: an error status, a time-out, a refused connection, a scheme that is
 * not HTTP, or a malformed address. Each test runs inside ScopedTestFolders, so the log goes to a
 * fresh file.
 */
#include <gtest/gtest.h>

#include "core/http_client.h"
#include "core/testing/local_http_server.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

using testing::LocalHttpServer;
using testing::ReadLogLines;
using testing::ScopedTestFolders;

// The first nine characters of each line are skipped before the comparison, and a line of nine
// characters or fewer never counts.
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
    // The path and the query string must reach the server unchanged.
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
        // The /slow case passes 300 ms, so the hang ends after that read time-out rather than the
        // default one.
        EXPECT_EQ(HttpGetText(f.url, f.timeoutMs), "") << f.url;
        // Each URL differs, so the earlier failures do not add to this count.
        EXPECT_EQ(ExceptionLines(folders, f.url), 1) << f.url;
    }
    // The successful query logged no exception.
    EXPECT_EQ(ExceptionLines(folders, query), 0);
}

TEST(HttpGetTextTest, InstalledClientIsUsed) {
    ScopedTestFolders folders;
    // Records the URL and the time-out it is handed and answers status 200 with the body "0",
    // without any network access.
    class Canned final : public HttpClient {
    public:
        HttpResponse Get(const std::string& url, int readTimeoutMs) override {
            seen = url;
            timeout = readTimeoutMs;
            return HttpResponse{true, 200, "0", {}};
        }
        std::string seen;
        int timeout = 0;
    } canned;
    SetHttpClient(&canned);
    EXPECT_EQ(HttpGetText("http://update.example/versionInfo.php", kUpdaterHttpReadTimeoutMs), "0");
    // Uninstalled before the checks, so the client on the stack is no longer in use when it goes
    // out of scope.
    SetHttpClient(nullptr);
    EXPECT_EQ(canned.seen, "http://update.example/versionInfo.php");
    // kUpdaterHttpReadTimeoutMs reaches the client unchanged, as 8000.
    EXPECT_EQ(canned.timeout, 8000);
}

}  // namespace
}  // namespace lingchuan
