#pragma once
// The detail pages under the monitoring grid: one page per task kind, shown
// alone when a row of the grid is clicked, with the task's settings in the
// page's value labels. The core composes the texts; the window only writes
// them into the labels it names.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tasks/task_list.h"
#include "core/tasks/task_record.h"

namespace lingchuan {

class GridModel;
class PageModel;

// The kinds' names in the order of the pages: page 0 "跟踪卖出" to page 20
// "紧盯卖出".
const std::vector<std::string>& DetailPageNames();
// The page of a kind's name as column 1 of the monitoring grid shows it; -1
// for a name without a page (the header, an empty row, "紧盯大盘", "紧急清仓").
int DetailPageOf(std::string_view kindName);

// One value label of a page and the text it shows.
struct DetailValue {
    std::string label;
    std::string text;
};

struct DetailPageValues {
    int page = -1;
    std::vector<DetailValue> values;
};

// The page of `kindName` with the task's values; nullopt for a name without a
// page. The id label shows `task.id`; prices use the task's own code.
std::optional<DetailPageValues> ComposeDetailPage(std::string_view kindName, const TQelData& task);

using DetailLabelWriter = std::function<void(const std::string& label, const std::string& text)>;

// A click in the monitoring grid (`row` the top row of its selection, 0 for
// none): the labels of the row's page written, then that page shown alone;
// every page hidden when the row names no kind with a page or its task is
// not in `tasks`. True when a page is shown.
bool ShowDetail(const GridModel& monitorGrid, PageModel& detailPages, const TaskList& tasks, int row,
                const DetailLabelWriter& write);

}  // namespace lingchuan
