#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/tasks/task_id_index.h"

namespace lingchuan {
namespace {

TQelDataPtr Task(const std::string& id) {
    auto task = std::make_shared<TQelData>();
    task->id = id;
    return task;
}

// The list changes as the session's owners change it: tasks appended (new
// ones, nulls, a record that is in it already), the new task withdrawn
// again, one taken out anywhere, the list emptied or filled afresh. After
// every change the index answers as a walk over the list does.
TEST(TaskIdIndexTest, AnswersAsAWalkOverTheListWhateverTheListWentThrough) {
    std::mt19937 random(1216);
    const auto pick = [&](std::size_t below) { return below == 0 ? 0 : random() % below; };
    TaskList list;
    TaskIdIndex index(list);
    int next = 0;
    for (int step = 0; step < 5000; ++step) {
        switch (pick(9)) {
            case 0:
            case 1:
            case 2: list.push_back(Task("t" + std::to_string(next++ % 40))); break;  // ids repeat
            case 3: list.push_back(list.empty() ? nullptr : list[pick(list.size())]); break;
            case 4:
                if (!list.empty()) list.pop_back();
                break;
            case 5:
                if (!list.empty()) list.erase(list.begin() + static_cast<long>(pick(list.size())));
                break;
            case 6:
                if (pick(10) == 0) list.clear();
                break;
            case 7: {
                TaskList fresh;
                for (std::size_t i = pick(6); i > 0; --i) fresh.push_back(Task("t" + std::to_string(pick(40))));
                if (pick(10) == 0) list = fresh;
                break;
            }
            default: break;  // only look
        }
        // Look sometimes, so that several changes pile up between look-ups.
        if (pick(3) != 0) continue;
        for (int id = 0; id < 40; id += 3) {
            const std::string text = "t" + std::to_string(id);
            ASSERT_EQ(index.Find(text), FindTaskInList(list, text)) << "step " << step << ", " << text;
        }
        ASSERT_EQ(index.Find(""), nullptr);
    }
}

}  // namespace
}  // namespace lingchuan
