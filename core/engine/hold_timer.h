#pragma once
// A hold period of a task: a flag that says the price has stayed beyond a
// level since a clock time, and that time ("hh:mm"). The crossing kinds, the
// hold mode of the low-buy and high-sale kinds and the trailing stop all
// count minutes this way: the pass that starts the hold never ends it, and
// the hold has lasted once MinutesBetween(now, start) reaches the minutes.
#include <string>
#include <string_view>

namespace lingchuan {

class HoldTimer {
public:
    // Works on the task's own fields; they must outlive the timer.
    HoldTimer(bool& running, std::string& since) : running_(running), since_(since) {}

    bool Running() const { return running_; }
    void Start(std::string_view now);
    void Stop() { running_ = false; }
    // Running and at least `minutes` minutes since the start.
    bool HasLasted(std::string_view now, int minutes) const;

private:
    bool& running_;
    std::string& since_;
};

}  // namespace lingchuan
