#include "core/tasks/store_reconcile.h"

#include <algorithm>

#include "core/files/logger.h"
#include "core/tasks/task_list.h"

namespace lingchuan {

ReconcileOutcome ReconcileStores(TTransRecord& monitoring, const TTransRecord& submitted, TTransRecord& cancelled,
                                 const std::vector<std::string>& noted) {
    ReconcileOutcome outcome;
    const std::string monitoringName = monitoring.fileName().filename().string();
    TaskList kept;
    for (const TQelDataPtr& task : monitoring.tasks()) {
        const TTransRecord* holder = FindTaskInList(submitted.tasks(), task->id) ? &submitted
                                     : FindTaskInList(cancelled.tasks(), task->id) ? &cancelled
                                                                                  : nullptr;
        if (holder) {
            WriteLog("Store " + monitoringName + " task " + task->id + " also in " +
                     holder->fileName().filename().string() + ": kept there only");
            outcome.keptElsewhere.push_back(task->id);
            continue;
        }
        if (std::find(noted.begin(), noted.end(), task->id) != noted.end()) {
            WriteLog("Store " + monitoringName + " task " + task->id +
                     " was being sent when the last run ended: cancelled, not monitored again");
            task->status = kStatusCancelled;
            cancelled.tasks().push_back(task);
            outcome.cancelled.push_back(task->id);
            continue;
        }
        kept.push_back(task);
    }
    if (outcome.keptElsewhere.empty() && outcome.cancelled.empty()) return outcome;
    monitoring.tasks() = std::move(kept);
    if (!outcome.cancelled.empty()) cancelled.Save();
    monitoring.Save();
    return outcome;
}

}  // namespace lingchuan
