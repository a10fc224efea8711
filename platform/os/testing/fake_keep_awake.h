#pragma once
// Keep-awake that only counts the pokes.
#include "platform/os/keep_awake.h"

namespace lingchuan::testing {

class FakeKeepAwake final : public KeepAwake {
public:
    void Poke() override { ++pokes_; }
    std::string Describe() const override { return "fake"; }
    int Pokes() const { return pokes_; }

private:
    int pokes_ = 0;
};

}  // namespace lingchuan::testing
