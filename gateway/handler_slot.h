#pragma once
// One slot of a gateway's handler table: a host handler or null.
//
// The host may replace a handler from its own thread while the API's thread is
// calling through the slot (a desk re-registers its handlers when it connects
// anew), so the pointer is atomic. A call through the slot never lets what the
// handler throws escape: the API's thread must survive a faulty host.
#include <atomic>

namespace lingchuan::gateway {

// How deep the calling thread is inside host handlers: above 0 only on a
// thread that an API calls the host from.
inline thread_local int handlerDepth = 0;
inline bool InsideHandler() noexcept { return handlerDepth > 0; }

template <class Handler>
class HandlerSlot {
public:
    constexpr HandlerSlot() = default;
    HandlerSlot(const HandlerSlot &) = delete;
    HandlerSlot &operator=(const HandlerSlot &) = delete;

    void Set(Handler handler) noexcept { handler_.store(handler, std::memory_order_release); }
    Handler Get() const noexcept { return handler_.load(std::memory_order_acquire); }

    // Calls the handler with the arguments, or does nothing when the slot is
    // empty. Returns false when the handler threw.
    template <class... Args>
    bool Call(Args... args) const noexcept {
        Handler handler = Get();
        if (handler == nullptr) {
            return true;
        }
        ++handlerDepth;
        try {
            handler(args...);
            --handlerDepth;
            return true;
        } catch (...) {
            --handlerDepth;
            return false;
        }
    }

private:
    std::atomic<Handler> handler_{nullptr};
};

}  // namespace lingchuan::gateway
