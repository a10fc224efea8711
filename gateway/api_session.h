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
// Join waits for the running API object to be released, on a condition of its
// own and holding neither lock: a join that held the API object would keep the
// release that ends it waiting for ever. It does not call the API's own join,
// which a release from another thread could free under it.
//
// The spis are kept until the session goes: an API object released from its
// own thread (a handler that releases) may still be returning through its spi.
//
// A life-cycle call (a start, a release, a front) made from inside a handler
// while a release waits for the API's thread returns at once: that thread may
// be the very one the release waits for, and waiting on `lifecycle_` there
// would never end.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gateway/handler_slot.h"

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
        std::unique_lock lock(lifecycle_, std::defer_lock);
        if (!LockLifecycle(lock)) {
            return;
        }
        front_ = address != nullptr ? std::optional<std::string>(address) : std::nullopt;
    }

    // Releases the running API object, then: `create()` makes a new one (null:
    // none), a new spi is registered with it, `setUp(api)` takes the library's
    // own steps, the recorded front (if any) is registered and the API is
    // started. Returns false when no API object is running afterwards.
    template <class Create, class SetUp>
    bool Start(Create create, SetUp setUp) noexcept {
        std::unique_lock lock(lifecycle_, std::defer_lock);
        if (!LockLifecycle(lock)) {
            return false;
        }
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
        {
            std::lock_guard joins(joinMutex_);
            ++started_;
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
        std::unique_lock lock(lifecycle_, std::defer_lock);
        if (!LockLifecycle(lock)) {
            return;
        }
        ReleaseRunning();
    }

    // Waits until the API object running now has been released (its thread
    // has ended) and returns 0. Returns -1 at once when none runs, or when
    // called from a handler: the API's thread cannot wait for its own end.
    int Join() noexcept {
        if (InsideHandler()) {
            return -1;
        }
        std::unique_lock lock(joinMutex_);
        if (started_ == released_) {
            return -1;
        }
        const std::uint64_t target = started_;
        ++waitingJoins_;
        joinDone_.wait(lock, [&] { return released_ >= target; });
        --waitingJoins_;
        return 0;
    }

    // Joins waiting now (tests).
    int WaitingJoins() const {
        std::lock_guard lock(joinMutex_);
        return waitingJoins_;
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
    // Takes `lifecycle_` for a life-cycle call; false (not taken) for a call
    // from a handler while a release waits for the API's thread.
    bool LockLifecycle(std::unique_lock<std::mutex> &lock) noexcept {
        if (!InsideHandler()) {
            lock.lock();
            return true;
        }
        while (!lock.try_lock()) {
            if (releasing_.load()) {
                return false;
            }
            std::this_thread::yield();
        }
        return true;
    }

    // lifecycle_ is held.
    void ReleaseRunning() noexcept {
        Api *api = nullptr;
        {
            std::unique_lock write(access_);
            api = std::exchange(api_, nullptr);
        }
        if (api != nullptr) {
            releasing_.store(true);
            try {
                api->Release();  // ends the API's thread
            } catch (...) {
            }
            releasing_.store(false);
            std::lock_guard joins(joinMutex_);
            ++released_;
            joinDone_.notify_all();
        }
    }

    std::mutex lifecycle_;
    std::atomic<bool> releasing_{false};  // a release waits for the API's thread
    std::optional<std::string> front_;  // lifecycle_
    std::string runningFront_;          // lifecycle_: the copy the running API was given
    std::vector<std::unique_ptr<Spi>> spis_;  // lifecycle_: one per start
    std::shared_mutex access_;
    Api *api_ = nullptr;  // written under both locks, read under either
    mutable std::mutex joinMutex_;
    std::condition_variable joinDone_;
    std::uint64_t started_ = 0;   // joinMutex_: API objects started
    std::uint64_t released_ = 0;  // joinMutex_: of those, released
    int waitingJoins_ = 0;        // joinMutex_
};

}  // namespace lingchuan::gateway
