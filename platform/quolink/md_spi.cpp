/*
 * Defines one CMdSpi override per QUOLINK_CALLBACKS entry, each handing its arguments to the
 * same-named slot of the shared handler table.
 */
#include "platform/quolink/md_spi.h"

#include "platform/quolink/md_callback_table.h"

namespace lingchuan::quolink {

#define QUOLINK_DEFINE_FORWARDER(Name, Shape, Field) \
    void CMdSpi::Name LC_SPI_PARAMS_##Shape(Field) { MdCallbacks().Name.Call(LC_SPI_ARGS_##Shape); }
QUOLINK_CALLBACKS(QUOLINK_DEFINE_FORWARDER)
#undef QUOLINK_DEFINE_FORWARDER

}  // namespace lingchuan::quolink
