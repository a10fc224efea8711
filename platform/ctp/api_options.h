#pragma once
// Tunables of our API objects (the vendor API has fixed values). An API object
// takes the values in force when it is created; tests shorten them.
#include <chrono>

namespace lingchuan::ctp {

struct ApiOptions {
    // Wait between a lost or failed connection and the next attempt.
    std::chrono::milliseconds reconnectInterval{3000};
    // Longest wait for a connection to be set up.
    std::chrono::milliseconds connectTimeout{3000};
    // A heartbeat goes to the front when nothing else was sent for this long.
    std::chrono::milliseconds heartbeatInterval{5000};
    // Silence from the front for this long calls OnHeartBeatWarning (again
    // every heartbeatInterval while it lasts) ...
    std::chrono::milliseconds heartbeatWarning{15000};
    // ... and for this long ends the connection (reason 0x2001).
    std::chrono::milliseconds heartbeatTimeout{60000};
    // Longest wait for room in the socket when a request is written.
    std::chrono::milliseconds sendTimeout{3000};
};

ApiOptions GetApiOptions();
void SetApiOptions(const ApiOptions &options);

// Sets options for the lifetime of the object, then restores the previous ones.
class ScopedApiOptions {
public:
    explicit ScopedApiOptions(const ApiOptions &options);
    ~ScopedApiOptions();
    ScopedApiOptions(const ScopedApiOptions &) = delete;
    ScopedApiOptions &operator=(const ScopedApiOptions &) = delete;

private:
    ApiOptions previous_;
};

}  // namespace lingchuan::ctp
