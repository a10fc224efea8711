#pragma once
// The AlertList port: the triggered alerts of the outside quote program (its
// window "条件预警[运行中]" on Windows), which the alert-driven tasks (kinds 80
// and 81) test. A row is the texts of its columns joined with TAB: column 0
// the contract name as the quote program shows it, column 1 the alert time
// "hh:mm".
//
// On Linux the quote program publishes the rows in a text file (AlertFile),
// whose path is an installation setting (install_settings.h). The file counts
// only when the current user owns it and neither group nor others can write
// it: a peer that can make us place orders must be checked.
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lingchuan {

class AlertList {
public:
    virtual ~AlertList() = default;
    // The rows, or nullopt when the list is not there (the quote program is
    // not running or its alerts are off).
    virtual std::optional<std::vector<std::string>> ReadRows() = 0;
};

// The published file: GBK text, one row a line (LF or CR LF). A missing file
// is "not there"; a file of another owner, writable by group or others, or
// not a regular file is "not there" too and is logged once.
class AlertFile final : public AlertList {
public:
    explicit AlertFile(std::function<std::filesystem::path()> path = {});  // default: AlertFilePath()
    std::optional<std::vector<std::string>> ReadRows() override;

private:
    std::function<std::filesystem::path()> path_;
    std::mutex mutex_;
    bool refusalLogged_ = false;
};

// Larger files are refused: the list holds a few rows.
inline constexpr std::size_t kMaxAlertFileSize = 1024 * 1024;

// The installed list (not owned); an AlertFile unless one is set.
AlertList& GetAlertList();
void SetAlertList(AlertList* list);  // nullptr: back to the published file

// True when the alert list is there (the Windows form looked up the window).
bool AlertListAvailable(AlertList& list);

// Fills `rows` with the list's rows; false (rows untouched) when the list is
// not there.
bool ReadListView(AlertList& list, std::vector<std::string>& rows);
// The rows, empty when the list is not there.
std::vector<std::string> ReadListViewRows(AlertList& list);

// True when a row has `name` in column 0 and a time in column 1 at most 3
// minutes away from now (either side, no wrap at midnight). A matching row
// whose time is missing or malformed counts as no alert and is logged once.
bool HasRecentAlert(AlertList& list, std::string_view name);

}  // namespace lingchuan
