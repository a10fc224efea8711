#include "platform/quolink/md_callback_table.h"

namespace lingchuan::quolink {
namespace {

constinit MdCallbackTable table;

}  // namespace

MdCallbackTable &MdCallbacks() { return table; }

}  // namespace lingchuan::quolink

// The nine setters: each writes its own slot and nothing else.
#define QUOLINK_DEFINE_SETTER(Name, Shape, Field) \
    extern "C" void Callback##Name(Quolink##Name##Handler handler) { lingchuan::quolink::MdCallbacks().Name.Set(handler); }
QUOLINK_CALLBACKS(QUOLINK_DEFINE_SETTER)
#undef QUOLINK_DEFINE_SETTER
