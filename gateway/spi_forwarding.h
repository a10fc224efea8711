#pragma once
// What a gateway's spi needs to forward a callback of each shape (see
// handler_shapes.h): the parameter list of the CTP spi method it overrides and
// the arguments it hands to the host's handler, the last flag widened to 0 or 1.
//
//   void Name LC_SPI_PARAMS_RSP(Field) override { slot.Call(LC_SPI_ARGS_RSP); }
#include "ThostFtdcUserApiStruct.h"

#define LC_SPI_PARAMS_NONE(Field) ()
#define LC_SPI_PARAMS_INT(Field) (int value)
#define LC_SPI_PARAMS_RSP(Field) (Field * answer, CThostFtdcRspInfoField * rspInfo, int requestId, bool isLast)
#define LC_SPI_PARAMS_RSP_INFO(Field) (CThostFtdcRspInfoField * rspInfo, int requestId, bool isLast)
#define LC_SPI_PARAMS_RTN(Field) (Field * record)
#define LC_SPI_PARAMS_ERR_RTN(Field) (Field * record, CThostFtdcRspInfoField * rspInfo)

#define LC_SPI_ARGS_NONE
#define LC_SPI_ARGS_INT value
#define LC_SPI_ARGS_RSP answer, rspInfo, requestId, ::lingchuan::gateway::LastFlag(isLast)
#define LC_SPI_ARGS_RSP_INFO rspInfo, requestId, ::lingchuan::gateway::LastFlag(isLast)
#define LC_SPI_ARGS_RTN record
#define LC_SPI_ARGS_ERR_RTN record, rspInfo

namespace lingchuan::gateway {

// The API's one-byte last-in-series flag as the handlers receive it.
constexpr int LastFlag(bool isLast) noexcept { return isLast ? 1 : 0; }

}  // namespace lingchuan::gateway
