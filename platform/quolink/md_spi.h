#pragma once
// CMdSpi: the spi that quolink registers with the CTP market-data API. Every
// callback is handed to the host's handler in the slot of the same name, with
// the callback's arguments (the last flag as 0 or 1); an empty slot drops it,
// and what a handler throws stays here. It keeps no state.
#include "ThostFtdcMdApi.h"
#include "gateway/spi_forwarding.h"
#include "quolink/quolink_callbacks.h"

namespace lingchuan::quolink {

class CMdSpi final : public CThostFtdcMdSpi {
public:
#define QUOLINK_DECLARE_FORWARDER(Name, Shape, Field) void Name LC_SPI_PARAMS_##Shape(Field) override;
    QUOLINK_CALLBACKS(QUOLINK_DECLARE_FORWARDER)
#undef QUOLINK_DECLARE_FORWARDER
};

}  // namespace lingchuan::quolink
