#pragma once
// The message pump of a Qt program: DelayWithMessages runs the event loop of
// the calling (window) thread for the time given, so the window repaints and
// its buttons answer during the wait.
#include "core/message_pump.h"

namespace lingchuan {

class QtMessagePump final : public MessagePump {
public:
    void Wait(int ms) override;
};

}  // namespace lingchuan
