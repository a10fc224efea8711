#pragma once
// Host handlers for tests that record every call: the handler's name and its
// arguments as words (a pointer as its address, an int as its value), in the
// order the calls arrived, from whichever thread made them.
//
//   struct OnRtnOrderTag { static constexpr const char *name = "OnRtnOrder"; };
//   CallbackOnRtnOrder(&Recorder<OnRtnOrderTag, OrdlinkOnRtnOrderHandler>::Handle);
#include <cstdint>
#include <string>
#include <vector>

namespace lingchuan::gateway::testing {

struct HandlerCall {
    std::string name;
    std::vector<std::intptr_t> args;
    bool operator==(const HandlerCall &) const = default;
};

void RecordHandlerCall(HandlerCall call);
// The calls recorded since the last take, which are forgotten.
std::vector<HandlerCall> TakeHandlerCalls();

inline std::intptr_t Word(int value) { return value; }
inline std::intptr_t Word(const void *pointer) { return reinterpret_cast<std::intptr_t>(pointer); }

template <class Tag, class Handler>
struct Recorder;

template <class Tag, class... Args>
struct Recorder<Tag, void (*)(Args...)> {
    static void Handle(Args... args) { RecordHandlerCall({Tag::name, {Word(args)...}}); }
};

}  // namespace lingchuan::gateway::testing
