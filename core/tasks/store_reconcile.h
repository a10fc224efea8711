#pragma once
// What an abnormal end (a crash, a kill, a power cut) may have left in the
// store files, put right at start before anything is monitored:
//   - a task that stands in the monitoring store and also in the submitted
//     or the cancelled store left monitoring in the last run (the receiving
//     store is saved first): it is kept only in the latter;
//   - a task noted in the send journal may already have had its order sent:
//     it is not monitored again but cancelled, so that sending it again is
//     the trader's choice ("重新监控").
// Each is logged with the task's id. The cancelled store is saved before the
// monitoring store, and only the stores that changed.
#include <string>
#include <vector>

#include "core/tasks/trans_record.h"

namespace lingchuan {

struct ReconcileOutcome {
    std::vector<std::string> keptElsewhere;  // ids taken out of monitoring: already submitted or cancelled
    std::vector<std::string> cancelled;      // ids moved from monitoring to the cancelled store
};

// Raises what TTransRecord::Save raises; the lists are put right all the same.
ReconcileOutcome ReconcileStores(TTransRecord& monitoring, const TTransRecord& submitted, TTransRecord& cancelled,
                                 const std::vector<std::string>& noted);

}  // namespace lingchuan
