/*
 * Builds a static table of every member dialog's layout, keyed by kind, on first use.
 * StrategyDialogModels makes one model per kind from that table when the kind is first asked for.
 * OpenNewTask and OpenStoredTask find the model by kind, return false for kinds whose layout does
 * not open that way, and pass the run context on to the model.
 */
#include "core/dialogs/dialog_catalog.h"

#include "core/dialogs/member_dialogs.h"

namespace lingchuan {
namespace {

using LayoutFactory = StrategyDialogLayout (*)();

// Every member dialog, by kind. A new member adds its row here.
const std::map<int, StrategyDialogLayout>& Layouts() {
    // The lambda runs once, so every factory is called together on the first lookup. A null
    // factory is skipped, and a repeated kind would keep its first layout because emplace does not
    // overwrite.
    static const std::map<int, StrategyDialogLayout> layouts = [] {
        const std::pair<int, LayoutFactory> factories[] = {
            {10, TrackBuyDialogLayout},        {11, TrackSaleDialogLayout},
            {20, QuickBuyDialogLayout},        {21, QuickSaleDialogLayout},
            {30, FixedPriceBuyDialogLayout},   {31, FixedPriceSaleDialogLayout},
            {32, ZyZsDialogLayout},            {40, FixedTimeBuyDialogLayout},
            {41, FixedTimeSaleDialogLayout},   {50, CrossBuyDialogLayout},
            {51, CrossSaleDialogLayout},
            {70, LimitBuyDialogLayout},  {71, LimitSaleDialogLayout}, {80, AlertBuyDialogLayout},
            {81, AlertSaleDialogLayout}, {90, StepBuyDialogLayout},   {91, StepSaleDialogLayout},
            {100, TrendBuyDialogLayout}, {101, TrendSaleDialogLayout},
        };
        std::map<int, StrategyDialogLayout> table;
        for (const auto& [kind, factory] : factories)
            if (factory != nullptr) table.emplace(kind, factory());
        return table;
    }();
    return layouts;
}

}  // namespace

const StrategyDialogLayout* FindDialogLayout(int kind) {
    const auto it = Layouts().find(kind);
    // The returned pointer stays valid for the whole run, since the map is static and never
    // changed after it is built.
    return it == Layouts().end() ? nullptr : &it->second;
}

std::vector<int> DialogKinds() {
    std::vector<int> kinds;
    // std::map iterates by key, so the kinds come out ascending: 10, 11, 20 and so on.
    for (const auto& entry : Layouts()) kinds.push_back(entry.first);
    return kinds;
}

StrategyDialogModel* StrategyDialogModels::Model(int kind) {
    // An existing model is reused, so its state carries over from one showing to the next.
    if (auto it = models_.find(kind); it != models_.end()) return it->second.get();
    const StrategyDialogLayout* form = FindDialogLayout(kind);
    if (form == nullptr) return nullptr;
    return models_.emplace(kind, std::make_unique<StrategyDialogModel>(*form, services_)).first->second.get();
}

bool StrategyDialogModels::OpenNewTask(int kind, const StrategyDialogContext& run) {
    StrategyDialogModel* model = Model(kind);
    // A kind without a layout, or whose layout does not open for new tasks, returns false before
    // the model is asked.
    if (model == nullptr || !model->form().opensForNewTask) return false;
    return model->OpenForNewTask(run);
}

bool StrategyDialogModels::OpenStoredTask(const TQelData& task, std::string_view mode,
                                          const StrategyDialogContext& run) {
    StrategyDialogModel* model = Model(task.kind);
    // The stored task's own kind picks the dialog, and the mode is passed through to the model
    // unchanged.
    if (model == nullptr || !model->form().opensForStoredTask) return false;
    return model->OpenForStoredTask(run, mode, task);
}

}  // namespace lingchuan
