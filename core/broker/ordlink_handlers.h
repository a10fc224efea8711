#pragma once
// The trade client's 18 gateway handlers: log lines, state codes and the
// main window's account and position handlers. They reach the client only
// through TOrdlinkClient::Current().
#include "core/broker/ordlink_api.h"

namespace lingchuan {

// Registers the handlers with the gateway, one setter each, in the order of
// the table (front connected first, settlement-confirm query answer last).
void RegisterOrdlinkHandlers(const OrdlinkApi& api);

}  // namespace lingchuan
