#include "core/tasks/store_reconcile.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/files/logger.h"
#include "core/tasks/send_journal.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/trans_record.h"

namespace lingchuan {
namespace {

std::string NameOf(const TTransRecord& store) { return store.fileName().filename().string(); }

// A stepped task counts what the noted order did as done; without the
// note's counters, one more step.
void CountNotedOrder(TQelData& task, const JournalNote* note) {
    if (!IsSteppedKind(task.kind)) return;
    if (note != nullptr && note->doneAfter >= 0) {
        task.doneAmount = std::max(task.doneAmount, std::min(note->doneAfter, task.amount));
        task.stepCount = std::max(task.stepCount, note->stepsAfter);
        return;
    }
    const int remaining = std::max(0, task.amount - task.doneAmount);
    task.doneAmount += std::min(remaining, std::max(task.intervalAmount, 0));
    task.stepCount += 1;
}

// Saves the store, keeping the first failure. True when saved.
bool SaveKeeping(TTransRecord& store, std::optional<std::string>& failure) {
    std::optional<std::string> failed = SaveLoggingFailure([&store] { store.Save(); });
    if (!failed) return true;
    if (!failure) failure = std::move(failed);
    return false;
}

// The notes go once the files hold what they say: a task held by the
// submitted file needs none, nor one held by no store; a task the cancelled
// file does not hold as it stands now (`cancelledSaved`: with the counted
// order) keeps one (written afresh when the file could not be read), which
// the cancelled store's next save takes.
void SettleJournal(SendJournal& journal, const TaskList& possiblySent, const TTransRecord& submitted,
                   const TTransRecord& cancelled, bool cancelledSaved) {
    std::unordered_set<std::string> waiting;
    for (const TQelDataPtr& task : possiblySent) {
        if ((cancelledSaved && cancelled.HoldsOnDisk(task->id)) || submitted.HoldsOnDisk(task->id)) continue;
        waiting.insert(task->id);
        try {
            const auto& notes = journal.notes();
            // With a stepped task's counters as the repair left them: a note
            // without them would count one more step at the next start.
            if (std::none_of(notes.begin(), notes.end(), [&](const JournalNote& n) { return n.id == task->id; }))
                journal.Note(IsSteppedKind(task->kind) ? JournalNote{task->id, task->doneAmount, task->stepCount}
                                                       : JournalNote{task->id});
            journal.Sent(task->id, true);
        } catch (const std::exception&) {
            // An unwritable journal keeps what it held; told to the listener.
        }
    }
    const std::vector<JournalNote> notes = journal.notes();
    for (const JournalNote& note : notes) {
        if (waiting.contains(note.id)) continue;
        try {
            journal.Clear(note.id);
        } catch (const std::exception&) {
            // A note left standing only makes the next start more careful;
            // the journal told its listener and logged why.
        }
    }
    if (journal.notes().empty()) {
        try {
            journal.ClearAll();  // a file that could not be read is replaced
        } catch (const std::exception&) {
            // Kept as it is, and read as unreadable again at the next start:
            // safe; the journal told its listener and logged why.
        }
    }
}

}  // namespace

ReconcileOutcome ReconcileStores(TTransRecord& monitoring, TTransRecord& submitted, TTransRecord& cancelled,
                                 SendJournal* journal, const std::optional<std::string>& journalUnreadable) {
    ReconcileOutcome outcome;
    outcome.journalUnreadable = journalUnreadable;
    std::unordered_map<std::string, JournalNote> noted;
    if (journal)
        for (const JournalNote& note : journal->notes()) noted.emplace(note.id, note);
    const auto notedFor = [&](const std::string& id) -> const JournalNote* {
        const auto found = noted.find(id);
        return found == noted.end() ? nullptr : &found->second;
    };

    // The ids of the cancelled and the monitored tasks that the submitted
    // store holds too: one walk over the submitted store (the history, which
    // only grows), each of its ids looked up among the others' few.
    std::unordered_set<std::string> others = IdsOf(cancelled.tasks());
    for (const TQelDataPtr& task : monitoring.tasks()) others.insert(task->id);
    std::unordered_set<std::string> onSubmittedFile;
    if (!others.empty())
        for (const TQelDataPtr& task : submitted.tasks())
            if (others.contains(task->id)) onSubmittedFile.insert(task->id);
    // The monitoring file says what happened to a task whose order went out
    // (its status is written only once the gateway took the order): it is
    // submitted, whatever the journal or the cancelled file hold of it.
    std::unordered_set<std::string> submittedIds = onSubmittedFile;
    for (const TQelDataPtr& task : monitoring.tasks())
        if (task->status == kStatusSubmitted) submittedIds.insert(task->id);
    bool cancelledChanged = false, submittedChanged = false;
    TaskList keptCancelled;
    for (const TQelDataPtr& task : cancelled.tasks()) {
        if (submittedIds.contains(task->id)) {
            WriteLog("Store " + NameOf(cancelled) + " task " + task->id +
                     (onSubmittedFile.contains(task->id)
                          ? " also in " + NameOf(submitted) + ": kept there only"
                          : " was sent, as " + NameOf(monitoring) + " says: kept as submitted only"));
            outcome.keptSubmitted.push_back(task->id);
            cancelledChanged = true;
            continue;
        }
        if (const JournalNote* note = notedFor(task->id)) {
            WriteLog("Store " + NameOf(cancelled) + " task " + task->id +
                     " was being sent when the last run ended: its order may have gone out");
            CountNotedOrder(*task, note);
            outcome.possiblySent.push_back(task);
            cancelledChanged = true;
        }
        keptCancelled.push_back(task);
    }
    cancelled.tasks() = std::move(keptCancelled);

    std::unordered_set<std::string> cancelledIds = IdsOf(cancelled.tasks());
    const std::string monitoringName = NameOf(monitoring);
    TaskList kept;
    for (const TQelDataPtr& task : monitoring.tasks()) {
        if (onSubmittedFile.contains(task->id)) {
            WriteLog("Store " + monitoringName + " task " + task->id + " also in " + NameOf(submitted) +
                     ": kept there only");
            outcome.keptElsewhere.push_back(task->id);
            continue;
        }
        // A task the file holds as sent or cancelled goes where its status
        // says, noted or not: the file knows more than the note.
        if (task->status == kStatusSubmitted || (task->status != kStatusActive && !cancelledIds.contains(task->id))) {
            TTransRecord& to = task->status == kStatusSubmitted ? submitted : cancelled;
            WriteLog("Store " + monitoringName + " task " + task->id + " is no longer monitored: moved to " +
                     NameOf(to));
            to.tasks().push_back(task);
            (task->status == kStatusSubmitted ? submittedChanged : cancelledChanged) = true;
            if (task->status != kStatusSubmitted) cancelledIds.insert(task->id);
            outcome.filed.push_back(task->id);
            continue;
        }
        if (cancelledIds.contains(task->id)) {
            WriteLog("Store " + monitoringName + " task " + task->id + " also in " + NameOf(cancelled) +
                     ": kept there only");
            outcome.keptElsewhere.push_back(task->id);
            continue;
        }
        const JournalNote* note = notedFor(task->id);
        // A stepped task whose counters on file reach its note's was saved
        // after the noted order: the file holds what it did.
        if (note && IsSteppedKind(task->kind) && note->doneAfter >= 0 && task->doneAmount >= note->doneAfter &&
            task->stepCount >= note->stepsAfter) {
            WriteLog("Store " + monitoringName + " task " + task->id +
                     " holds the noted order already: monitored again");
            note = nullptr;
        } else if (note || journalUnreadable) {
            WriteLog("Store " + monitoringName + " task " + task->id +
                     (note ? " was being sent when the last run ended: cancelled, not monitored again"
                           : " may have been sent, the journal cannot be read: cancelled, not monitored again"));
            CountNotedOrder(*task, note);
            task->status = kStatusCancelled;
            cancelled.tasks().push_back(task);
            cancelledIds.insert(task->id);
            outcome.possiblySent.push_back(task);
            cancelledChanged = true;
            continue;
        }
        kept.push_back(task);
    }
    const bool monitoringChanged = kept.size() != monitoring.tasks().size();
    monitoring.tasks() = std::move(kept);

    if (submittedChanged) SaveKeeping(submitted, outcome.saveFailure);
    const bool cancelledSaved = !cancelledChanged || SaveKeeping(cancelled, outcome.saveFailure);
    if (monitoringChanged) SaveKeeping(monitoring, outcome.saveFailure);
    if (journal) SettleJournal(*journal, outcome.possiblySent, submitted, cancelled, cancelledSaved);
    return outcome;
}

}  // namespace lingchuan
