#pragma once
// The API object behind a gateway library's exports, and its life cycle.
//
// The host records the front address, then starts the session; requests go to
// the API object of the latest start, from any thread (the API's own thread
// included: hosts log in from their front-connected handler). Starting again
// first releases the running object, so that two sessions never log in twice
// or race on the host's handlers. Without a running object a request returns
// -1 and a release does nothing.
//
// Two locks: `lifecycle_` orders starts, releases and the recorded front;
// `access_` keeps the API object alive while a request uses it. The API object
// is released outside `access_`, so a request on the API's thread can never
// hold up the release that waits for that thread.
//
// The spis are kept until the session goes: an API object released from its
// own thread (a handler that releases) may still be returning through its spi.
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

namespace lingchuan::gateway {

template <class Api, class Spi>
class ApiSession {
public:
    ApiSession() = default;
    ApiSession(const ApiSession &) = delete;
    ApiSession &operator=(const ApiSession &) = delete;
    ~ApiSession() { Release(); }

    // Records a copy of the front address for the next start; null forgets it.
    void SetFront(const char *address) {
        std::lock_guard lock(lifecycle_);
        front_ = address != nullptr ? std::optional<std::string>(address) : std::nullopt;
    }

    // Releases the running API object, then: `create()` makes a new one (null:
    // none), a new spi is registered with it, `setUp(api)` takes the library's
    // own steps, the recorded front (if any) is registered and the API is
    // started. Returns false when no API object is running afterwards.
    template <class Create, class SetUp>
    bool Start(Create create, SetUp setUp) noexcept {
        std::lock_guard lock(lifecycle_);
        ReleaseRunning();
        Api *api = nullptr;
        try {
            api = create();
            if (api == nullptr) {
                return false;
            }
            spis_.emplace_back(new (std::nothrow) Spi());
            api->RegisterSpi(spis_.back().get());
            setUp(*api);
            if (front_) {
                runningFront_ = *front_;
                api->RegisterFront(runningFront_.data());
            }
        } catch (...) {
            if (api != nullptr) {
                api->Release();
            }
            return false;
        }
        {
            std::unique_lock write(access_);
            api_ = api;
        }
        try {
            api->Init();
        } catch (...) {
            ReleaseRunning();
            return false;
        }
        return true;
    }

    // Stops and releases the running API object, if any.
    void Release() noexcept {
        std::lock_guard lock(lifecycle_);
        ReleaseRunning();
    }

    // `request(api)` on the running API object, its result returned; -1 when
    // there is none or the API threw.
    template <class Request>
    int Call(Request request) noexcept {
        std::shared_lock read(access_);
        if (api_ == nullptr) {
            return -1;
        }
        try {
            return request(*api_);
        } catch (...) {
            return -1;
        }
    }

private:
    // lifecycle_ is held.
    void ReleaseRunning() noexcept {
        Api *api = nullptr;
        {
            std::unique_lock write(access_);
            api = std::exchange(api_, nullptr);
        }
        if (api != nullptr) {
            try {
                api->Release();  // ends the API's thread
            } catch (...) {
            }
        }
    }

    std::mutex lifecycle_;
    std::optional<std::string> front_;  // lifecycle_
    std::string runningFront_;          // lifecycle_: the copy the running API was given
    std::vector<std::unique_ptr<Spi>> spis_;  // lifecycle_: one per start
    std::shared_mutex access_;
    Api *api_ = nullptr;  // written under both locks, read under either
};

}  // namespace lingchuan::gateway
