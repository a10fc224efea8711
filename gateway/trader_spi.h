#pragma once
// CTraderSpi: the spi that ordlink registers with the CTP trader API. Each
// callback of the list marked forwarded is named to the log and handed to the
// host's handler in the slot of the same name, with the callback's arguments
// (the last flag as 0 or 1); an empty slot ends the callback there, and what a
// handler throws stays here. Every other callback keeps the base's empty body.
// It keeps no state and answers nothing by itself.
#include "ThostFtdcTraderApi.h"
#include "gateway/ordlink_callbacks.h"
#include "gateway/spi_forwarding.h"

#define LC_IF_FORWARDED_1(...) __VA_ARGS__
#define LC_IF_FORWARDED_0(...)

namespace lingchuan::ordlink {

class CTraderSpi final : public CThostFtdcTraderSpi {
public:
#define ORDLINK_DECLARE_FORWARDER(Name, Shape, Field, Forwarded) \
    LC_IF_FORWARDED_##Forwarded(void Name LC_SPI_PARAMS_##Shape(Field) override;)
    ORDLINK_CALLBACKS(ORDLINK_DECLARE_FORWARDER)
#undef ORDLINK_DECLARE_FORWARDER
};

}  // namespace lingchuan::ordlink
