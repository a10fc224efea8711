#pragma once
// A beeper that counts its beeps.
#include "core/ports/beeper.h"

namespace lingchuan::testing {

class CountingBeeper final : public Beeper {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

}  // namespace lingchuan::testing
