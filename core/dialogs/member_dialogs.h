#pragma once
// The tables of the member dialogs, one function per dialog; the catalog
// (dialog_catalog.cpp) maps the kinds to them.
#include "core/dialogs/dialog_form.h"

namespace lingchuan {

StrategyDialogLayout TrackBuyDialogLayout();        // TTrackBuyForm, 10
StrategyDialogLayout TrackSaleDialogLayout();       // TTrackSaleForm, 11
StrategyDialogLayout QuickBuyDialogLayout();        // TQuickBuyForm, 20
StrategyDialogLayout QuickSaleDialogLayout();       // TQuickSaleForm, 21
StrategyDialogLayout FixedPriceBuyDialogLayout();   // TFixedPriceBuyForm, 30
StrategyDialogLayout FixedPriceSaleDialogLayout();  // TFixedPriceSaleForm, 31
StrategyDialogLayout ZyZsDialogLayout();            // TZyZsForm, 32
StrategyDialogLayout FixedTimeBuyDialogLayout();    // TFixedTimeBuyForm, 40
StrategyDialogLayout FixedTimeSaleDialogLayout();   // TFixedTimeSaleForm, 41
StrategyDialogLayout CrossBuyDialogLayout();        // TCrossBuyForm, 50
StrategyDialogLayout CrossSaleDialogLayout();       // TCrossSaleForm, 51
StrategyDialogLayout LimitBuyDialogLayout();        // TLimitBuyForm, 70
StrategyDialogLayout LimitSaleDialogLayout();       // TLimitSaleForm, 71
StrategyDialogLayout AlertBuyDialogLayout();        // TIndexBuyForm, 80
StrategyDialogLayout AlertSaleDialogLayout();       // TIndexSaleForm, 81
StrategyDialogLayout StepBuyDialogLayout();         // TStepBuyForm, 90
StrategyDialogLayout StepSaleDialogLayout();        // TStepSaleForm, 91
StrategyDialogLayout TrendBuyDialogLayout();        // TTrendBuyForm, 100
StrategyDialogLayout TrendSaleDialogLayout();       // TTrendSaleForm, 101

}  // namespace lingchuan
