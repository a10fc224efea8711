#pragma once
// A page control as a model: a row of tabs, each visible or hidden, the page
// shown, and whether the control itself is visible. The main window's tab
// control and the detail pages under the monitoring grid are such models;
// the desk shows them and the engine hides the detail pages when a task
// fires. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace lingchuan {

class PageModel {
public:
    // One tab per caption; every tab visible, page 0 shown, control visible.
    explicit PageModel(std::vector<std::string> captions);
    PageModel(const PageModel&) = delete;
    PageModel& operator=(const PageModel&) = delete;

    int PageCount() const { return static_cast<int>(captions_.size()); }
    const std::string& Caption(int index) const;

    bool ControlVisible() const { return controlVisible_; }
    void SetControlVisible(bool visible);

    // A tab outside the control reads as hidden; setting it does nothing.
    bool TabVisible(int index) const;
    void SetTabVisible(int index, bool visible);

    // The page shown, -1 for none.
    int ActivePage() const { return active_; }
    // Shows that page (an index outside the control is ignored).
    void SetActivePage(int index);

    // Called after every change; the desk re-reads the model.
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    bool Valid(int index) const { return index >= 0 && index < PageCount(); }
    void Changed();

    std::vector<std::string> captions_;
    std::vector<bool> visible_;
    bool controlVisible_ = true;
    int active_ = 0;
    std::function<void()> onChange_;
};

// The main window's tabs, by index.
enum MainTab { kTabMonitoring = 0, kTabSubmitted = 1, kTabCancelled = 2, kTabMyContracts = 3,
               kTabHistory = 4, kTabPosition = 5, kTabAccount = 6 };

// Tabs 0, 1, 2 and 4 visible, tab 3 hidden, tabs 5 and 6 as they are; page 0
// shown.
void ShowTaskTabs(PageModel& pages);
// The control visible with only tab `index` visible, and that page shown.
void ShowOnlyPage(PageModel& pages, int index);
// Every tab hidden, then the control itself.
void HideAllPages(PageModel& pages);

}  // namespace lingchuan
