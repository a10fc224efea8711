/*
 * Performs bounded HTTP GETs with libcurl behind a replaceable HttpClient. CurlHttpClient::Get
 * fills a Transfer record that libcurl's two callbacks share. OnData collects the body up to the
 * byte limit, while OnProgress ends the transfer on a cancel, a stall or a read time-out and
 * records why. Get then merges libcurl's code, that reason and the status into one error text.
 * HttpGetText logs every failure and returns "".
 */
#include "core/ports/http_client.h"

#include <atomic>
#include <chrono>
#include <curl/curl.h>
#include <mutex>

#include "core/files/logger.h"

namespace lingchuan {
namespace {

// State that OnData and OnProgress share for one transfer; it lives on Get's stack while
// curl_easy_perform runs.
struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    // Starts at -1 so that the first progress call, even at 0 bytes, counts as progress and
    // restarts the read clock.
    curl_off_t lastBytes = -1;
    std::chrono::steady_clock::time_point lastProgress;
    std::chrono::milliseconds readTimeout{0};
    // The stall limit: the bytes at the start of the current span.
    std::chrono::milliseconds stallSpan{0};
    curl_off_t stallBytes = 0;
    curl_off_t spanStartBytes = 0;
    std::chrono::steady_clock::time_point spanStart;
    const std::atomic<bool>* cancel = nullptr;
    const char* abortReason = nullptr;  // why a callback ended the transfer
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The body is compared against the room left, so no sum can overflow, and it never exceeds
    // maxBytes. Example: with maxBytes 10 and 8 held, 3 arriving bytes exceed the 2 left and stop
    // the transfer.
    if (bytes > transfer->maxBytes - transfer->body.size()) {
        transfer->tooLarge = true;
        // Taking fewer bytes than handed makes libcurl fail with a write error; tooLarge lets Get
        // report the size instead.
        return 0;  // ends the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// Called at least once a second while the transfer runs: a cancel, a read
// time-out (no byte for `readTimeout`) and a stall (too few bytes in a span)
// end it.
int OnProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    const auto now = std::chrono::steady_clock::now();
    const auto abort = [transfer](const char* reason) {
        transfer->abortReason = reason;
        return 1;
    };
    if (transfer->cancel && transfer->cancel->load()) return abort("cancelled");
    // Example: with a 60 s span and 1024 bytes, a span that began at 5000 bytes fails if fewer
    // than 6024 have arrived after 60 s; otherwise a new span starts now.
    if (transfer->stallSpan.count() > 0 && now - transfer->spanStart >= transfer->stallSpan) {
        if (downloaded - transfer->spanStartBytes < transfer->stallBytes) return abort("stalled");
        transfer->spanStart = now;
        transfer->spanStartBytes = downloaded;
    }
    if (downloaded != transfer->lastBytes) {
        transfer->lastBytes = downloaded;
        transfer->lastProgress = now;
        return 0;
    }
    return now - transfer->lastProgress > transfer->readTimeout ? abort("read time-out") : 0;
}

void GlobalInit() {
    static std::once_flag once;
    // curl_global_init is not thread-safe, so it runs once per process before the first handle is
    // made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttpClient g_curl;
std::atomic<HttpClient*> g_client{nullptr};

}  // namespace

HttpResponse CurlHttpClient::Get(const std::string& url, const HttpLimits& limits) {
    const int readTimeoutMs = limits.readTimeoutMs;
    HttpResponse response;
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start an HTTP client";
        return response;
    }
    Transfer transfer;
    transfer.readTimeout = std::chrono::milliseconds(readTimeoutMs > 0 ? readTimeoutMs : 0);
    transfer.lastProgress = std::chrono::steady_clock::now();
    transfer.maxBytes = limits.maxBodyBytes;
    transfer.stallSpan = std::chrono::milliseconds(limits.stallMs > 0 ? limits.stallMs : 0);
    transfer.stallBytes = static_cast<curl_off_t>(limits.stallBytes);
    transfer.spanStart = transfer.lastProgress;
    transfer.cancel = limits.cancel;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // This keeps libcurl from using signals for its time-outs, which would disturb other threads
    // of the program.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A redirect is not followed; its 3xx status then fails the 2xx check below.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(readTimeoutMs > 0 ? readTimeoutMs : 0));
    // The whole request, however slowly the data trickles in.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutMs > 0 ? limits.totalTimeoutMs : 0));
    // Refused at once when the answer announces its length.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) {
        const std::string tooLarge = "answer of more than " + std::to_string(limits.maxBodyBytes) + " bytes";
        // The first matching case names the failure. The order is a callback's own reason, then
        // the size limit (caught by OnData or by the announced length), then a bare time-out, then
        // libcurl's error buffer, then its generic text.
        response.error = rc == CURLE_ABORTED_BY_CALLBACK && transfer.abortReason ? std::string(transfer.abortReason)
                         : transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED     ? tooLarge
                         : rc == CURLE_OPERATION_TIMEDOUT && !errorText[0]        ? std::string("time-out")
                         : errorText[0]                                           ? std::string(errorText)
                                                                                  : std::string(curl_easy_strerror(rc));
        return response;
    }
    if (response.status < 200 || response.status > 299) {
        response.error = "HTTP status " + std::to_string(response.status);
        return response;
    }
    response.ok = true;
    response.body = std::move(transfer.body);
    return response;
}

HttpClient& GetHttpClient() {
    HttpClient* client = g_client.load(std::memory_order_acquire);
    return client ? *client : g_curl;
}

void SetHttpClient(HttpClient* client) { g_client.store(client, std::memory_order_release); }

std::string HttpGetText(const std::string& url, int readTimeoutMs, const std::atomic<bool>* cancel) {
    std::string why;
    try {
        // One value bounds both the connect and the whole request, so the entire GET ends within
        // readTimeoutMs; bodies are capped at kTextAnswerLimit.
        HttpLimits limits{readTimeoutMs, readTimeoutMs, kTextAnswerLimit};
        limits.cancel = cancel;
        HttpResponse response = GetHttpClient().Get(url, limits);
        if (response.ok) return std::move(response.body);
        why = response.error;
    } catch (const std::exception& failure) {
        why = failure.what();  // reported below like any other failure
    } catch (...) {
        why = "unknown failure";
    }
    // Client failures and exceptions both reach this point, so each failed call writes exactly one
    // log line.
    WriteLog("Exception:" + url + ": " + (why.empty() ? std::string("no reason given") : why));
    return std::string();
}

}  // namespace lingchuan
