#pragma once
// The my-contract list: the contracts the trader works with, as entries
// code "|" name, newest first. The main window shows it in its tab
// "我的合约"; every strategy dialog offers it and adds the contract of each
// task it saves.
//
// File "mywatch.dat" in the program folder: the entries, each followed by
// CR LF, as GBK, DES-enciphered as a whole under the my-contract key of the
// installation. A line that cannot be read (not GBK, control characters) is
// logged and left out; a file cut short (no whole cipher blocks, or a last
// entry without its CR LF) keeps what decodes and is logged. Either way the
// file is copied beside itself before the first save rewrites it.
//
// Main thread only.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lingchuan {

class TMyWatch {
public:
    // Reads the file, or creates it empty when it does not exist.
    explicit TMyWatch(std::filesystem::path fileName);
    TMyWatch(const TMyWatch&) = delete;
    TMyWatch& operator=(const TMyWatch&) = delete;

    const std::filesystem::path& fileName() const { return fileName_; }
    // The entries code "|" name, newest first.
    const std::vector<std::string>& items() const { return items_; }

    // The entries in display form, name "|" code, made afresh at every call
    // so an edited entry never shows stale.
    std::vector<std::string> View() const;

    // Position of the first entry with that code (exact), -1 when none.
    int IndexOfCode(std::string_view code) const;
    // Puts code "|" name first and saves, unless the code is there already
    // (then nothing changes and nothing is written).
    void Add(std::string_view code, std::string_view name);
    // A new code goes first; a known code's first entry is replaced in its
    // place. Saves.
    void AddOrUpdate(std::string_view code, std::string_view name);
    // Removes the first entry with that code, if any, and saves.
    void Delete(std::string_view code);
    // Rewrites the file from the entries (empty ones left out). Raises
    // FileError; the entries keep the change and the old file stays.
    void Save();

private:
    std::filesystem::path fileName_;
    std::vector<std::string> items_;
    bool backupPending_ = false;
};

// The code of an entry (before the first "|", "" when none) and its name
// (after the first "|", the whole entry when none).
std::string MyWatchCode(std::string_view entry);
std::string MyWatchName(std::string_view entry);

// The process-wide list of "mywatch.dat" in the program folder.
TMyWatch& GetMyWatch();
// Tests: forget the list, so the next GetMyWatch reads the file again.
void ResetMyWatchForTesting();

}  // namespace lingchuan
