#pragma once
// The market-data client's nine gateway handlers: log lines, state codes,
// and the depth handler that turns each record into the newest quote of its
// contract. They reach the client only through TQuolinkClient::Current().
#include "ThostFtdcUserApiStruct.h"
#include "core/broker/quolink_api.h"

namespace lingchuan {

// Registers the handlers with the gateway, one setter each, front connected
// first and the depth handler last.
void RegisterQuolinkHandlers(const QuolinkApi& api);

// The 44 log lines of one depth record: "OnRtnDepthMarketData:" + the code,
// then one label + value line per field in record order.
void LogDepthRecord(const CThostFtdcDepthMarketDataField& depth);

}  // namespace lingchuan
