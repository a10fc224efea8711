#pragma once
// The tables of the member dialogs, one function per dialog; the catalog
// (dialog_catalog.cpp) maps the kinds to them.
#include "core/dialogs/dialog_spec.h"

namespace lingchuan {

StrategyDialogSpec TrackBuyDialogSpec();        // TTrackBuyForm, 10
StrategyDialogSpec TrackSaleDialogSpec();       // TTrackSaleForm, 11
StrategyDialogSpec QuickBuyDialogSpec();        // TQuickBuyForm, 20
StrategyDialogSpec QuickSaleDialogSpec();       // TQuickSaleForm, 21
StrategyDialogSpec FixedPriceBuyDialogSpec();   // TFixedPriceBuyForm, 30
StrategyDialogSpec FixedPriceSaleDialogSpec();  // TFixedPriceSaleForm, 31
StrategyDialogSpec ZyZsDialogSpec();            // TZyZsForm, 32
StrategyDialogSpec FixedTimeBuyDialogSpec();    // TFixedTimeBuyForm, 40
StrategyDialogSpec FixedTimeSaleDialogSpec();   // TFixedTimeSaleForm, 41
StrategyDialogSpec CrossBuyDialogSpec();        // TCrossBuyForm, 50
StrategyDialogSpec CrossSaleDialogSpec();       // TCrossSaleForm, 51

}  // namespace lingchuan
