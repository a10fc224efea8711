#pragma once
// What the trader is told when the files that keep his tasks fail him: a
// store or the send journal that cannot be written (one box per failing
// file, and the status bar says so until a write of it succeeds again), a
// store that could not be read at start, and the tasks the start-up repair
// cancelled because their orders may have gone out. The boxes do not wait:
// the monitoring pass and the other tasks go on behind them.
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/files/qel_properties.h"
#include "core/tasks/file_trouble.h"
#include "core/tasks/store_reconcile.h"

namespace lingchuan {

class Prompter;
class TTransRecord;

// A settings file whose load found it damaged.
struct DamagedSettingsFile {
    std::string name;  // "system.ini", "config.ini", "qel.ini"
    SettingsDamage damage;
};

class FileTroubleNotice final : public FileTroubleListener {
public:
    // `changed` runs when the status bar's part changes.
    FileTroubleNotice(Prompter& prompter, std::function<void()> changed);

    // FileTroubleListener: the box once per failing file; the status bar.
    void WriteFailed(const std::filesystem::path& file, const std::exception& failure) override;
    void WriteSucceeded(const std::filesystem::path& file) override;
    // The status bar, no box: the caller says it.
    void WriteFailedToldByCaller(const std::filesystem::path& file, const std::exception& failure) override;

    // The status bar's part: "" when every file is written, else
    // " | 文件无法保存：" and the failing files' names.
    std::string StatusText() const;

    // At start: a store that could not be read whole, and where its file was
    // copied (none: it could not be copied when `copyFailed`); nothing for a
    // store read whole. A store that could not be read at all is never
    // written in the run: the status bar names it from now on.
    void StoreLoaded(const TTransRecord& store, const std::optional<std::filesystem::path>& copy, bool copyFailed);
    // At start: the settings files that were damaged (one box; nothing for
    // none) and how many monitored tasks the loss of "system.ini" left
    // cancelled.
    void SettingsDamaged(const std::vector<DamagedSettingsFile>& files, std::size_t monitoredCancelled);
    // At start: the tasks the repair cancelled or found cancelled, whose
    // orders may have gone out; nothing when there are none.
    void Repaired(const ReconcileOutcome& outcome);

private:
    // Notes the failing file; true the first time.
    bool Failing(const std::filesystem::path& file, const std::string& reason, const std::exception& failure);

    Prompter& prompter_;
    std::function<void()> changed_;
    std::map<std::string, std::string> failing_;  // file name -> why, in name order
};

// The reason of a failed write as the trader reads it ("磁盘空间不足", ...).
std::string WriteFailureText(const std::exception& failure);

// The box texts (also for the tests).
std::string StoreWriteFailedMessage(const std::string& fileName, const std::string& reason);
std::string JournalWriteFailedMessage(const std::string& fileName, const std::string& reason);
std::string RepairedTasksMessage(const ReconcileOutcome& outcome);
std::string UnreadableStoreMessage(const TTransRecord& store, const std::optional<std::filesystem::path>& copy);
std::string DamagedSettingsMessage(const std::vector<DamagedSettingsFile>& files, std::size_t monitoredCancelled);

}  // namespace lingchuan
