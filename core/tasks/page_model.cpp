/*
 * Keeps a page control's state (captions, which tabs show, the page shown, whether the control
 * shows) and runs one change callback after each setter that alters it. The three free functions
 * combine setters into the layouts the main window switches between, and each change they make
 * fires the callback on its own.
 */
#include "core/tasks/page_model.h"

namespace lingchuan {
namespace {

// Caption returns a reference, so an index outside the control needs an empty string that outlives
// the call.
const std::string kNoCaption;

}  // namespace

// With no captions, active_ starts at -1, which reads as no page shown.
PageModel::PageModel(std::vector<std::string> captions)
    : captions_(std::move(captions)), visible_(captions_.size(), true), active_(captions_.empty() ? -1 : 0) {}

const std::string& PageModel::Caption(int index) const {
    return Valid(index) ? captions_[static_cast<size_t>(index)] : kNoCaption;
}

void PageModel::SetControlVisible(bool visible) {
    // Every setter returns early when nothing would change, so onChange_ runs only on a real
    // change.
    if (controlVisible_ == visible) return;
    controlVisible_ = visible;
    Changed();
}

bool PageModel::TabVisible(int index) const {
    return Valid(index) && visible_[static_cast<size_t>(index)];
}

void PageModel::SetTabVisible(int index, bool visible) {
    if (!Valid(index) || visible_[static_cast<size_t>(index)] == visible) return;
    visible_[static_cast<size_t>(index)] = visible;
    Changed();
}

void PageModel::SetActivePage(int index) {
    if (!Valid(index) || active_ == index) return;
    active_ = index;
    Changed();
}

void PageModel::Changed() {
    if (onChange_) onChange_();
}

void ShowTaskTabs(PageModel& pages) {
    for (int tab : {kTabMonitoring, kTabSubmitted, kTabCancelled, kTabHistory}) pages.SetTabVisible(tab, true);
    pages.SetTabVisible(kTabMyContracts, false);
    pages.SetActivePage(kTabMonitoring);
}

void ShowOnlyPage(PageModel& pages, int index) {
    pages.SetControlVisible(true);
    for (int tab = 0; tab < pages.PageCount(); ++tab) pages.SetTabVisible(tab, tab == index);
    pages.SetActivePage(index);
}

void HideAllPages(PageModel& pages) {
    for (int tab = 0; tab < pages.PageCount(); ++tab) pages.SetTabVisible(tab, false);
    pages.SetControlVisible(false);
}

}  // namespace lingchuan
