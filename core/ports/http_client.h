#pragma once
// The HttpClient port: an HTTP GET that yields the response body. The desk
// and the updater use libcurl (CurlHttpClient); tests talk to a small server
// on 127.0.0.1 (core/testing/local_http_server.h).
#include <atomic>
#include <cstddef>
#include <string>

namespace lingchuan {

inline constexpr int kHttpReadTimeoutMs = 5000;         // the desk
inline constexpr int kUpdaterHttpReadTimeoutMs = 8000;  // the updater

// Bounds of what a GET reads in, far above any real answer.
inline constexpr std::size_t kTextAnswerLimit = 1u << 20;     // a text answer (the version query)
inline constexpr std::size_t kDownloadSizeLimit = 256u << 20;  // a downloaded file (the update package)
inline constexpr int kDownloadTimeLimitMs = 30 * 60 * 1000;    // a whole download
// A download that brings fewer than kDownloadStallBytes in any
// kDownloadStallMs has stalled: a trickle that never quite stops.
inline constexpr int kDownloadStallMs = 60 * 1000;
inline constexpr std::size_t kDownloadStallBytes = 1024;

struct HttpLimits {
    int readTimeoutMs = kHttpReadTimeoutMs;  // the connect and every wait for data
    int totalTimeoutMs = kDownloadTimeLimitMs;  // the whole request, however the data trickles
    std::size_t maxBodyBytes = kDownloadSizeLimit;  // a longer body fails the request
    // Fewer than `stallBytes` in `stallMs` fails the request ("stalled"); 0: no such limit.
    int stallMs = 0;
    std::size_t stallBytes = 0;
    // Set by another thread, it ends the request ("cancelled"). Not owned; may be null.
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
    bool ok = false;      // a 2xx answer arrived in full
    long status = 0;      // the HTTP status, 0 when none arrived
    std::string body;     // the body bytes as received
    std::string error;    // why it failed (for the log), empty when ok
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // GET of `url` within `limits`: a transfer that outlasts one of them
    // fails. Never throws.
    virtual HttpResponse Get(const std::string& url, const HttpLimits& limits) = 0;
    // A download: `readTimeoutMs` for the connect and every wait for data,
    // kDownloadTimeLimitMs in all, at most kDownloadSizeLimit bytes.
    HttpResponse Get(const std::string& url, int readTimeoutMs) {
        return Get(url, HttpLimits{readTimeoutMs, kDownloadTimeLimitMs, kDownloadSizeLimit});
    }
};

// libcurl, http and https only, no redirects followed.
class CurlHttpClient final : public HttpClient {
public:
    using HttpClient::Get;
    HttpResponse Get(const std::string& url, const HttpLimits& limits) override;
};

// The installed client (not owned); the libcurl client unless one is set.
HttpClient& GetHttpClient();
void SetHttpClient(HttpClient* client);  // nullptr: back to libcurl

// The body of a GET of `url`, or "" on any failure (no connection, time-out,
// an HTTP error status, an answer of more than kTextAnswerLimit bytes) after
// logging "Exception:" + url + ": " + the reason the transfer gave (libcurl's
// text, "HTTP status 404", "read time-out", "cancelled"). The whole request,
// not only each wait for data, ends within `readTimeoutMs`, and soon after
// `cancel` (not owned; may be null) is set by another thread. Never throws.
std::string HttpGetText(const std::string& url, int readTimeoutMs = kHttpReadTimeoutMs,
                        const std::atomic<bool>* cancel = nullptr);

}  // namespace lingchuan
