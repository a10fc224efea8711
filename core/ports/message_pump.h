#pragma once
// The message-pump port behind DelayWithMessages. The desk installs a pump
// that runs its event loop for the time given (so timers, hot keys and
// dialogs run inside the wait); the default only sleeps; tests install a
// FakePump that advances the fake clock at once.
#include <functional>

namespace lingchuan {

class MessagePump {
public:
    virtual ~MessagePump() = default;
    // Waits `ms` milliseconds (ms > 0) while the calling thread's messages run.
    virtual void Wait(int ms) = 0;
};

// Plain sleep: what a thread without windows does.
class SleepPump final : public MessagePump {
public:
    void Wait(int ms) override;
};

MessagePump& GetMessagePump();
// Installs a pump (not owned); nullptr restores the sleeping pump.
void SetMessagePump(MessagePump* pump);

// Waits `ms` milliseconds through the installed pump; returns at once for 0
// or a negative value.
void DelayWithMessages(int ms);

// How many DelayWithMessages waits are running on the calling thread. Waits
// run the event loop, so an event handled inside one may wait too: they nest.
int WaitDepth();

// Runs `callback` on the calling thread right after its outermost running
// wait has returned (the caller of that wait has not finished yet); at once
// when no wait runs. Callbacks must not throw.
void AfterOutermostWait(std::function<void()> callback);

}  // namespace lingchuan
