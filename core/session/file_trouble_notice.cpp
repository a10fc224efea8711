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

bool IsSaleTask(const TQelData& task) {
    if (task.kind == kStopProfitLoss) return task.closeType == kCloseLong;
    return task.kind % 2 == 1;  // every sale kind has an odd code, its buy the even one before it
}

std::string Quoted(const std::string& text) { return "“" + text + "”"; }

}  // namespace

std::string WriteFailureText(const std::exception& failure) {
    const auto* fileError = dynamic_cast<const FileError*>(&failure);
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

FileTroubleNotice::FileTroubleNotice(Prompter& prompter, std::function<void()> changed)
    : prompter_(prompter), changed_(std::move(changed)) {}

void FileTroubleNotice::WriteFailed(const std::filesystem::path& file, const std::exception& failure) {
    const std::string name = file.filename().string();
    const std::string reason = WriteFailureText(failure);
    const bool first = failing_.emplace(name, reason).second;
    if (!first) return;
    WriteLog("File " + name + " cannot be written: " + failure.what());
    prompter_.ShowMessage(name == kSendJournalFileName ? JournalWriteFailedMessage(name, reason)
                                                       : StoreWriteFailedMessage(name, reason),
                          {});
    if (changed_) changed_();
}

void FileTroubleNotice::WriteSucceeded(const std::filesystem::path& file) {
    if (failing_.erase(file.filename().string()) == 0) return;
    WriteLog("File " + file.filename().string() + " written again");
    if (changed_) changed_();
}

std::string FileTroubleNotice::StatusText() const {
    if (failing_.empty()) return {};
    std::string text = " | 文件无法保存：";
    bool firstName = true;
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
    std::string text;
    if (store.unreadable()) {
        text = "任务文件" + Quoted(name) + "无法读取，其中的任务没有载入！";
    } else if (store.skippedLines() > 0) {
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

void FileTroubleNotice::Repaired(const ReconcileOutcome& outcome) {
    if (outcome.possiblySent.empty()) return;
    prompter_.ShowMessage(RepairedTasksMessage(outcome), {});
}

}  // namespace lingchuan
