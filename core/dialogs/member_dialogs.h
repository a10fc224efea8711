#pragma once
// The tables of the member dialogs, one function per dialog; the catalog
// (dialog_catalog.cpp) maps the kinds to them.
#include "core/dialogs/dialog_form.h"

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
StrategyDialogSpec LimitBuyDialogSpec();        // TLimitBuyForm, 70
StrategyDialogSpec LimitSaleDialogSpec();       // TLimitSaleForm, 71
StrategyDialogSpec AlertBuyDialogSpec();        // TIndexBuyForm, 80
StrategyDialogSpec AlertSaleDialogSpec();       // TIndexSaleForm, 81
StrategyDialogSpec StepBuyDialogSpec();         // TStepBuyForm, 90
StrategyDialogSpec StepSaleDialogSpec();        // TStepSaleForm, 91
StrategyDialogSpec TrendBuyDialogSpec();        // TTrendBuyForm, 100
StrategyDialogSpec TrendSaleDialogSpec();       // TTrendSaleForm, 101

}  // namespace lingchuan
