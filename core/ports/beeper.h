#pragma once
// The Beeper port: the short sound after an order. The desk gives the
// desktop's beep; tests count.
namespace lingchuan {

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void Beep() = 0;
};

}  // namespace lingchuan
