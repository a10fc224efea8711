#pragma once
// What an abnormal end (a crash, a kill, a power cut) or a save that failed
// may have left in the store files, put right at start before anything is
// monitored:
//   - a task that the monitoring store holds as sent (status 1: written only
//     once the gateway took its order) goes to the submitted store, noted
//     or not, and leaves the cancelled store if that holds it too; one it
//     holds as cancelled goes to the cancelled store: the file says what
//     happened;
//   - a task that stands in the monitoring store and also in the submitted
//     or the cancelled store left monitoring in the last run (the receiving
//     store is saved first): it is kept only in the latter;
//   - a task in both the submitted and the cancelled store was sent after it
//     had been cancelled and monitored again: it is kept only as submitted;
//   - a task the files still show active but the send journal notes may
//     already have had its order sent: it is not monitored again but
//     cancelled, so that sending it again is the trader's choice
//     ("重新监控"); a stepped task counts the noted order as done (the
//     higher of its file's and its note's counters), so that monitoring it
//     again never orders more than the trader asked, and one whose file
//     counters already reach the note's was saved after that order and is
//     monitored on. A journal that exists but cannot be read notes every
//     monitored task (one step of a stepped task).
// Each is logged with the task's id. The receiving stores are saved before
// the monitoring store, and only the stores that changed. The journal's
// notes go once the stores hold what they say.
#include <optional>
#include <string>
#include <vector>

#include "core/tasks/task_list.h"

namespace lingchuan {

class SendJournal;
class TTransRecord;

struct ReconcileOutcome {
    std::vector<std::string> keptElsewhere;  // ids taken out of monitoring: already submitted or cancelled
    std::vector<std::string> keptSubmitted;  // ids taken out of the cancelled store: submitted
    std::vector<std::string> filed;          // ids of inactive tasks moved to the store their status names
    // Tasks whose order may have gone out in the last run: moved from
    // monitoring to the cancelled store, or found noted there.
    TaskList possiblySent;
    // Why the journal could not be read, when it could not.
    std::optional<std::string> journalUnreadable;
    // The first store save that failed; the lists are put right all the same,
    // and the files keep every task (the stores' group saves them later).
    std::optional<std::string> saveFailure;
};

// `journal` has been loaded (SendJournal::Load); null: nothing is noted.
// Never raises.
ReconcileOutcome ReconcileStores(TTransRecord& monitoring, TTransRecord& submitted, TTransRecord& cancelled,
                                 SendJournal* journal, const std::optional<std::string>& journalUnreadable = {});

}  // namespace lingchuan
