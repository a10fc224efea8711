#include "core/dialogs/dialog_catalog.h"

#include "core/dialogs/member_dialogs.h"

namespace lingchuan {
namespace {

using SpecFactory = StrategyDialogSpec (*)();

// Every member dialog, by kind. A new member adds its row here.
const std::map<int, StrategyDialogSpec>& Specs() {
    static const std::map<int, StrategyDialogSpec> specs = [] {
        const std::pair<int, SpecFactory> factories[] = {
            {10, TrackBuyDialogSpec},        {11, TrackSaleDialogSpec},
            {20, QuickBuyDialogSpec},        {21, QuickSaleDialogSpec},
            {30, FixedPriceBuyDialogSpec},   {31, FixedPriceSaleDialogSpec},
            {32, ZyZsDialogSpec},            {40, FixedTimeBuyDialogSpec},
            {41, FixedTimeSaleDialogSpec},   {50, CrossBuyDialogSpec},
            {51, CrossSaleDialogSpec},
            {70, LimitBuyDialogSpec},  {71, LimitSaleDialogSpec}, {80, AlertBuyDialogSpec},
            {81, AlertSaleDialogSpec}, {90, StepBuyDialogSpec},   {91, StepSaleDialogSpec},
            {100, TrendBuyDialogSpec}, {101, TrendSaleDialogSpec},
        };
        std::map<int, StrategyDialogSpec> table;
        for (const auto& [kind, factory] : factories)
            if (factory != nullptr) table.emplace(kind, factory());
        return table;
    }();
    return specs;
}

}  // namespace

const StrategyDialogSpec* FindDialogSpec(int kind) {
    const auto it = Specs().find(kind);
    return it == Specs().end() ? nullptr : &it->second;
}

std::vector<int> DialogKinds() {
    std::vector<int> kinds;
    for (const auto& entry : Specs()) kinds.push_back(entry.first);
    return kinds;
}

StrategyDialogModel* StrategyDialogModels::Model(int kind) {
    if (auto it = models_.find(kind); it != models_.end()) return it->second.get();
    const StrategyDialogSpec* form = FindDialogSpec(kind);
    if (form == nullptr) return nullptr;
    return models_.emplace(kind, std::make_unique<StrategyDialogModel>(*form, services_)).first->second.get();
}

bool StrategyDialogModels::OpenNewTask(int kind, const StrategyDialogContext& run) {
    StrategyDialogModel* model = Model(kind);
    if (model == nullptr || !model->form().opensForNewTask) return false;
    return model->OpenForNewTask(run);
}

bool StrategyDialogModels::OpenStoredTask(const TQelData& task, std::string_view mode,
                                          const StrategyDialogContext& run) {
    StrategyDialogModel* model = Model(task.kind);
    if (model == nullptr || !model->form().opensForStoredTask) return false;
    return model->OpenForStoredTask(run, mode, task);
}

}  // namespace lingchuan
