#pragma once
// quolink's handler table: one slot per setter, every slot empty at load.
#include "gateway/handler_slot.h"
#include "quolink/quolink.h"

namespace lingchuan::quolink {

struct MdCallbackTable {
#define QUOLINK_SLOT(Name, Shape, Field) gateway::HandlerSlot<Quolink##Name##Handler> Name;
    QUOLINK_CALLBACKS(QUOLINK_SLOT)
#undef QUOLINK_SLOT
};

// The process's table, written by the setters and read by CMdSpi.
MdCallbackTable &MdCallbacks();

}  // namespace lingchuan::quolink
