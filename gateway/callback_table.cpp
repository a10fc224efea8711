#include "gateway/callback_table.h"

namespace lingchuan::ordlink {
namespace {

constinit CallbackTable table;

}  // namespace

CallbackTable &Callbacks() { return table; }

}  // namespace lingchuan::ordlink

// The 60 setters: each writes its own slot and nothing else.
#define ORDLINK_DEFINE_SETTER(Name, Shape, Field, Forwarded) \
    extern "C" void Callback##Name(Ordlink##Name##Handler handler) { lingchuan::ordlink::Callbacks().Name.Set(handler); }
ORDLINK_CALLBACKS(ORDLINK_DEFINE_SETTER)
#undef ORDLINK_DEFINE_SETTER
