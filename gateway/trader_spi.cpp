/*
 * Expands the ORDLINK_CALLBACKS list into a body for each CTraderSpi callback marked forwarded:
 * log the callback's name, pass its arguments to the Callbacks() slot of that name, and log a
 * second line when Call returns false.
 */
#include "gateway/trader_spi.h"

#include "gateway/callback_table.h"
#include "gateway/gateway_log.h"

namespace lingchuan::ordlink {

#define ORDLINK_DEFINE_FORWARDER(Name, Shape, Field, Forwarded)             \
    LC_IF_FORWARDED_##Forwarded(void CTraderSpi::Name LC_SPI_PARAMS_##Shape(Field) { \
        TheGatewayLog().Log(#Name);                                         \
        if (!Callbacks().Name.Call(LC_SPI_ARGS_##Shape)) {                  \
            TheGatewayLog().Log(#Name " handler threw");                    \
        }                                                                   \
    })
ORDLINK_CALLBACKS(ORDLINK_DEFINE_FORWARDER)
#undef ORDLINK_DEFINE_FORWARDER

}  // namespace lingchuan::ordlink
