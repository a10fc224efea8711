#pragma once
// Checks a decoded frame's body against its type: the right length and valid
// flag bytes. The API and simfront check each body where they read it; this
// one function covers every type at once (used by the fuzz target and tests).
#include "platform/ctp/wire_frame.h"

namespace lingchuan::ctp::wire {

bool CheckBody(const Frame &frame);

}  // namespace lingchuan::ctp::wire
