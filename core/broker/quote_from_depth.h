#pragma once
// Turning one CTP depth-market-data record into a quote record.
#include "ThostFtdcUserApiStruct.h"
#include "core/broker/quote_record.h"

namespace lingchuan {

// A price of the record as a single. The API marks "no value" with the
// largest double; that, anything else beyond the single's range and anything
// not finite become 0, the record's "unset".
float ToSinglePrice(double price);

// The quote record of a depth record: contract code, trading day, open,
// highest, lowest, last, pre-settlement, upper and lower limit (singles),
// volume, best bid and ask with their volumes, and the change rate against
// the previous settlement in percent (0 when either price is unset).
TQelKLData MakeQuoteRecord(const CThostFtdcDepthMarketDataField& depth);

}  // namespace lingchuan
