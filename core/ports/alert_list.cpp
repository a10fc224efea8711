/*
 * Reads the quote program's alert rows through a replaceable AlertList and answers whether a
 * contract has a fresh alert. AlertFile checks the published file's owner, mode, type and size,
 * decodes it from GBK and splits it into non-empty rows. The other functions all go through
 * ReadRows, so each call reads the list again.
 */
#include "core/ports/alert_list.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/install_settings.h"
#include "core/files/logger.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"
#include "core/text/text_util.h"
#include "core/text/time_text.h"

namespace lingchuan {
namespace {

std::atomic<AlertList*> g_list{nullptr};

// Each bad row is logged once, not at every pass.
void LogBadRowOnce(const std::string& row) {
    static std::mutex mutex;
    static std::set<std::string> logged;
    std::lock_guard lock(mutex);
    // At most 256 distinct rows are remembered, so a list that keeps changing cannot grow the set
    // without end; after that, new bad rows go unlogged.
    if (logged.size() >= 256 || !logged.insert(row).second) return;
    WriteLog("Bad alert row:" + row);
}

}  // namespace

AlertFile::AlertFile(std::function<std::filesystem::path()> path) : path_(std::move(path)) {
    if (!path_) path_ = AlertFilePath;
}

std::optional<std::vector<std::string>> AlertFile::ReadRows() {
    std::filesystem::path path;
    try {
        path = path_();
    } catch (const Error&) {
        return std::nullopt;  // no private runtime folder: nothing can be trusted there
    }
    // O_NONBLOCK keeps the open from waiting when the path names a FIFO; the S_ISREG check below
    // then turns such a file away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;  // not published: the quote program is not running
    std::string content;
    bool accepted = false;
    struct stat info {};
    // The checks go through the open descriptor, so they concern the file actually read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
        (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 && static_cast<std::size_t>(info.st_size) <= kMaxAlertFileSize) {
        accepted = true;
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            content.append(buffer, static_cast<std::size_t>(n));
            // The file can grow after fstat, so the size limit is checked again against what was
            // really read.
            if (content.size() > kMaxAlertFileSize) {
                accepted = false;
                break;
            }
        }
    }
    ::close(fd);

    // The lock guards only refusalLogged_; the file I/O above runs unlocked.
    std::lock_guard lock(mutex_);
    if (!accepted) {
        if (!refusalLogged_) WriteLog("Alert list ignored (owner, mode or size):" + path.string());
        refusalLogged_ = true;
        return std::nullopt;
    }
    refusalLogged_ = false;
    std::vector<std::string> rows;
    // For example, "a\tb\r\n\r\nc" gives the rows "a\tb" and "c": a CR before the LF is dropped
    // and empty lines are skipped.
    for (std::string& line : SplitString(FromGbkLossy(content), '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) rows.push_back(std::move(line));
    }
    return rows;
}

AlertList& GetAlertList() {
    static AlertFile published;
    AlertList* list = g_list.load(std::memory_order_acquire);
    return list ? *list : published;
}

void SetAlertList(AlertList* list) { g_list.store(list, std::memory_order_release); }

bool AlertListAvailable(AlertList& list) { return list.ReadRows().has_value(); }

bool ReadListView(AlertList& list, std::vector<std::string>& rows) {
    auto read = list.ReadRows();
    if (!read) return false;
    rows = std::move(*read);
    return true;
}

std::vector<std::string> ReadListViewRows(AlertList& list) {
    std::vector<std::string> rows;
    ReadListView(list, rows);
    return rows;
}

bool HasRecentAlert(AlertList& list, std::string_view name) {
    const std::string now = FormatNow("hh:mm");
    for (const std::string& row : ReadListViewRows(list)) {
        const std::vector<std::string> columns = SplitString(row, '\t');
        if (columns.empty() || columns[0] != name) continue;
        try {
            // A matching row without a valid time, or one MinutesBetween cannot read, throws
            // ConversionError, gets logged, and the scan moves on to the next row.
            if (columns.size() < 2 || !IsValidTimeText(columns[1], "0")) throw ConversionError("no alert time");
            if (MinutesBetween(now, columns[1]) <= 3) return true;
        } catch (const ConversionError&) {
            LogBadRowOnce(row);  // one bad row from another program never stops the pass
        }
    }
    return false;
}

}  // namespace lingchuan
