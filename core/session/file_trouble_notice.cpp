/*
 * Turns trouble with the task stores, the send journal and the settings files into message boxes
 * and a part of the status bar. The text builders are free functions. FileTroubleNotice keeps
 * `failing_`, keyed by file name, so a write failure shows one box per file until a successful
 * write of that file removes it. `changed_` runs each time that set changes, so the caller can
 * re-read StatusText. The start-up calls (StoreLoaded, SettingsDamaged and Repaired) only show
 * boxes, except that an unreadable store is also entered into `failing_` without any write being
 * tried.
 */
#include "core/session/file_trouble_notice.h"

#include <cerrno>

#include "core/files/logger.h"
#include "core/ports/prompter.h"
#include "core/tasks/send_journal.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/trans_record.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

// The stop-profit-loss kind covers both sides, so its side comes from the close type rather than
// from the code's parity.
bool IsSaleTask(const TQelData& task) {
    if (task.kind == kStopProfitLoss) return task.closeType == kCloseLong;
    return task.kind % 2 == 1;  // every sale kind has an odd code, its buy the even one before it
}

std::string Quoted(const std::string& text) { return "“" + text + "”"; }

}  // namespace

// The unreadable-store case is tested before the errno switch. An exception that is not a
// FileError maps to 0 and falls to the default text, as does a FileError with an unlisted code.
std::string WriteFailureText(const std::exception& failure) {
    if (dynamic_cast<const UnreadableStoreError*>(&failure) != nullptr) return "启动时无法读取，程序不会改写它";
    const auto* fileError = dynamic_cast<const FileError*>(&failure);
    // Two errno values can share one reason: ENOSPC and EDQUOT both give the disk-space text, and
    // EACCES and EPERM both give the permission text.
    switch (fileError != nullptr ? fileError->code() : 0) {
        case ENOSPC:
        case EDQUOT:
            return "磁盘空间不足";
        case EACCES:
        case EPERM:
            return "没有写入权限";
        case EROFS:
            return "磁盘只能读不能写";
        case EISDIR:
            return "同名的文件夹占用了文件名";
        default:
            return "无法写入";
    }
}

std::string StoreWriteFailedMessage(const std::string& fileName, const std::string& reason) {
    return "任务文件" + Quoted(fileName) + "保存失败（" + reason +
           "）！任务仍保留在原来的任务文件中，程序每次保存时都会重试，请尽快检查磁盘空间和文件权限。";
}

std::string JournalWriteFailedMessage(const std::string& fileName, const std::string& reason) {
    return "委托记录文件" + Quoted(fileName) + "无法写入（" + reason +
           "）！触发的任务不会下单，请尽快检查磁盘空间和文件权限。";
}

// The unreadable-journal prefix is added only when the outcome says so. After it comes one line
// per possibly sent task with its id, code, side from IsSaleTask, and lots.
std::string RepairedTasksMessage(const ReconcileOutcome& outcome) {
    std::string text;
    if (outcome.journalUnreadable) text += "委托记录文件" + Quoted(kSendJournalFileName) + "无法读取，";
    text += "以下任务在上次程序结束时可能已经下单，已放入已取消任务中，不会自动再次下单。"
            "请先核对账户的委托和成交，再决定是否重新监控：";
    for (const TQelDataPtr& task : outcome.possiblySent) {
        text += "\n" + task->id + "  " + task->code + "  " + (IsSaleTask(*task) ? "卖出" : "买入") + "  " +
                std::to_string(task->amount) + "手";
    }
    return text;
}

std::string UnreadableStoreMessage(const TTransRecord& store, const std::optional<std::filesystem::path>& copy) {
    // EFBIG picks the size reason, EACCES or EPERM the permission reason, and any other code the
    // not-readable reason.
    const bool tooLarge = store.unreadableCode() == EFBIG;
    const std::string name = store.fileName().filename().string();
    std::string text = "任务文件" + Quoted(name) + "无法读取（" +
                       (tooLarge                               ? "文件超过64MB"
                        : store.unreadableCode() == EACCES ||
                                  store.unreadableCode() == EPERM ? "没有读取权限"
                                                                  : "不是可以读取的文件") +
                       "），其中的任务没有载入！本次运行不会改写该文件，它的保存都会失败。";
    text += copy ? "原文件已复制为" + Quoted(copy->string()) + "。" : "原文件无法复制。";
    // Only a kind-1 store that failed for size gets the advice to move the file aside. Every other
    // case gets the check-then-restart advice.
    if (store.kind() == 1 && tooLarge) {
        text += "历史记录太多时，请退出程序，把该文件移到别处保存，再启动程序。";
    } else {
        text += "请退出程序，检查该文件（或把它移到别处）后再启动程序。";
    }
    return text;
}

// A file named exactly "system.ini" adds the line asking to set things up again. A nonzero
// `monitoredCancelled` adds the line giving that count of cancelled tasks.
std::string DamagedSettingsMessage(const std::vector<DamagedSettingsFile>& files, std::size_t monitoredCancelled) {
    std::string text = "以下设置文件已损坏，其中的设置已恢复为默认值：";
    bool system = false;
    for (const DamagedSettingsFile& file : files) {
        text += "\n" + Quoted(file.name);
        if (file.damage.entriesKept) text += "（文件不完整，只保留了能读取的部分）";
        text += file.damage.copy ? "，原文件已复制为" + Quoted(file.damage.copy->string()) : "，原文件无法复制";
        if (file.name == "system.ini") system = true;
    }
    if (system) text += "\n请在“系统设置”和“连接设置”中重新设置。";
    if (monitoredCancelled > 0)
        text += "\n由于“自动加载上次未提交任务”的设置已丢失，上次监控中的" + std::to_string(monitoredCancelled) +
                "个任务已放入已取消任务中，选中后点击“重新监控”即可恢复监控。";
    return text;
}

FileTroubleNotice::FileTroubleNotice(Prompter& prompter, std::function<void()> changed)
    : prompter_(prompter), changed_(std::move(changed)) {}

bool FileTroubleNotice::Failing(const std::filesystem::path& file, const std::string& reason,
                                const std::exception& failure) {
    const std::string name = file.filename().string();
    // If the name is already failing, emplace keeps the first reason and the log line is skipped,
    // so one failing spell logs once.
    if (!failing_.emplace(name, reason).second) return false;
    WriteLog("File " + name + " cannot be written: " + failure.what());
    return true;
}

void FileTroubleNotice::WriteFailed(const std::filesystem::path& file, const std::exception& failure) {
    const std::string name = file.filename().string();
    const std::string reason = WriteFailureText(failure);
    if (!Failing(file, reason, failure)) return;
    // The journal's file name chooses the journal text, and every other file gets the store text.
    prompter_.ShowMessage(name == kSendJournalFileName ? JournalWriteFailedMessage(name, reason)
                                                       : StoreWriteFailedMessage(name, reason),
                          {});
    if (changed_) changed_();
}

void FileTroubleNotice::WriteFailedToldByCaller(const std::filesystem::path& file, const std::exception& failure) {
    // The bookkeeping and `changed_` match WriteFailed, but no box is shown, and only the first
    // failure of a file reaches `changed_`.
    if (Failing(file, WriteFailureText(failure), failure) && changed_) changed_();
}

void FileTroubleNotice::WriteSucceeded(const std::filesystem::path& file) {
    // A success for a file that was not failing changes nothing, so `changed_` runs only when the
    // set shrinks.
    if (failing_.erase(file.filename().string()) == 0) return;
    WriteLog("File " + file.filename().string() + " written again");
    if (changed_) changed_();
}

std::string FileTroubleNotice::StatusText() const {
    if (failing_.empty()) return {};
    std::string text = " | 文件无法保存：";
    bool firstName = true;
    // The names come in map order and are joined by "、", and the reasons are left out. With a.dat
    // and b.dat failing, the text ends "a.dat、b.dat".
    for (const auto& [name, reason] : failing_) {
        if (!firstName) text += "、";
        text += name;
        firstName = false;
    }
    return text;
}

void FileTroubleNotice::StoreLoaded(const TTransRecord& store, const std::optional<std::filesystem::path>& copy,
                                    bool copyFailed) {
    const std::string name = store.fileName().filename().string();
    if (store.unreadable()) {
        // Never written in this run: failing from the start, said in this box.
        const UnreadableStoreError refused(*store.unreadable(), store.unreadableCode());
        Failing(store.fileName(), WriteFailureText(refused), refused);
        prompter_.ShowMessage(UnreadableStoreMessage(store, copy), {});
        if (changed_) changed_();
        return;
    }
    std::string text;
    // Skipped lines win over the unsavable-content text. With no skipped lines, no copy and no
    // failed copy, there is nothing to say.
    if (store.skippedLines() > 0) {
        text = "任务文件" + Quoted(name) + "中有" + std::to_string(store.skippedLines()) + "行无法读取，已跳过！";
    } else if (!copy && !copyFailed) {
        return;
    } else {
        text = "任务文件" + Quoted(name) + "中有无法保存的内容！";
    }
    if (copy) {
        text += "原文件已复制为" + Quoted(copy->string()) + "。";
    } else {
        text += "原文件无法复制，程序不会改写它，请检查该文件。";
    }
    prompter_.ShowMessage(text, {});
}

void FileTroubleNotice::SettingsDamaged(const std::vector<DamagedSettingsFile>& files,
                                        std::size_t monitoredCancelled) {
    // An empty list shows no box.
    if (files.empty()) return;
    prompter_.ShowMessage(DamagedSettingsMessage(files, monitoredCancelled), {});
}

void FileTroubleNotice::Repaired(const ReconcileOutcome& outcome) {
    // A repair that found no possibly sent task shows no box.
    if (outcome.possiblySent.empty()) return;
    prompter_.ShowMessage(RepairedTasksMessage(outcome), {});
}

}  // namespace lingchuan
