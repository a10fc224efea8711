#pragma once
// ordlink's handler table: one slot per setter, every slot empty at load.
#include "gateway/handler_slot.h"
#include "gateway/ordlink.h"

namespace lingchuan::ordlink {

struct CallbackTable {
#define ORDLINK_SLOT(Name, Shape, Field, Forwarded) gateway::HandlerSlot<Ordlink##Name##Handler> Name;
    ORDLINK_CALLBACKS(ORDLINK_SLOT)
#undef ORDLINK_SLOT
};

// The process's table, written by the setters and read by CTraderSpi.
CallbackTable &Callbacks();

}  // namespace lingchuan::ordlink
