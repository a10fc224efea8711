#pragma once
// The HttpClient port: an HTTP GET that yields the response body. The desk
// and the updater use libcurl (CurlHttpClient); tests talk to a small server
// on 127.0.0.1 (core/testing/local_http_server.h).
#include <string>

namespace lingchuan {

inline constexpr int kHttpReadTimeoutMs = 5000;         // the desk
inline constexpr int kUpdaterHttpReadTimeoutMs = 8000;  // the updater

struct HttpResponse {
    bool ok = false;      // a 2xx answer arrived in full
    long status = 0;      // the HTTP status, 0 when none arrived
    std::string body;     // the body bytes as received
    std::string error;    // why it failed (for the log), empty when ok
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // GET of `url`. `readTimeoutMs` bounds the connect and every wait for
    // data (not the whole transfer, so a large download may take longer).
    // Never throws.
    virtual HttpResponse Get(const std::string& url, int readTimeoutMs) = 0;
};

// libcurl, http and https only, no redirects followed.
class CurlHttpClient final : public HttpClient {
public:
    HttpResponse Get(const std::string& url, int readTimeoutMs) override;
};

// The installed client (not owned); the libcurl client unless one is set.
HttpClient& GetHttpClient();
void SetHttpClient(HttpClient* client);  // nullptr: back to libcurl

// The body of a GET of `url`, or "" on any failure (no connection, time-out,
// an HTTP error status) after logging "Exception:" + url. Never throws.
std::string HttpGetText(const std::string& url, int readTimeoutMs = kHttpReadTimeoutMs);

}  // namespace lingchuan
