/*
 * Unpacks an update package into the work folder in two phases. First it lists every entry on the
 * view, then checks every name (EntryPaths), kind and declared size before anything is written.
 * Only then does it create folders and files, counting the bytes each entry really yields against
 * the same limits. UnpackedFiles records each file and folder it creates and removes them on any
 * failure unless Keep is reached. Failures other than ZipError are rewrapped as ZipError.
 */
#include "updater/package/unzip_to_dir.h"

#include <fcntl.h>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "core/files/file_descriptor.h"
#include "core/files/file_io.h"
#include "updater/package/zip_entry_name.h"
#include "updater/package/zip_package.h"

namespace lingchuan {
namespace fs = std::filesystem;
namespace {

// The cursor is turned off by the destructor, so an exception while opening or unpacking still
// clears it.
class ScopedBusyCursor {
public:
    explicit ScopedBusyCursor(UpdateView& view) : view_(view) { view_.SetBusyCursor(true); }
    ~ScopedBusyCursor() { view_.SetBusyCursor(false); }
    ScopedBusyCursor(const ScopedBusyCursor&) = delete;
    ScopedBusyCursor& operator=(const ScopedBusyCursor&) = delete;

private:
    UpdateView& view_;
};

// Whole mebibytes are shown as such and any other count in bytes: 268435456 gives "256 MiB", while
// 1000 gives "1000 bytes".
std::string SizeText(std::uint64_t bytes) {
    constexpr std::uint64_t kMiB = 1u << 20;
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB" : std::to_string(bytes) + " bytes";
}

// The bytes an archive unpacks to, held to the limits: first the sizes it
// declares, then, while it is written, the bytes it actually yields.
class UnpackBudget {
public:
    explicit UnpackBudget(const UnpackLimits& limits) : limits_(limits) {}

    // Only File entries count toward the total. Each size is compared with the room left
    // (totalBytes - total), so total + size cannot overflow.
    void Declared(const std::vector<ZipEntry>& entries) const {
        std::uint64_t total = 0;  // never above limits_.totalBytes
        for (const ZipEntry& entry : entries) {
            if (entry.kind != ZipEntry::Kind::File) continue;
            if (entry.size > limits_.entryBytes)
                throw ZipError(EntryText(entry.name) + " would unpack to " + std::to_string(entry.size) +
                               " bytes, more than " + SizeText(limits_.entryBytes));
            if (entry.size > limits_.totalBytes - total)
                throw ZipError("the archive would unpack to more than " + SizeText(limits_.totalBytes) + " in all");
            total += entry.size;
        }
    }

    // `bytes` more of `entry`, of which `entryBytes` came before.
    void Take(const ZipEntry& entry, std::uint64_t entryBytes, std::size_t bytes) {
        // These are the same guards as in Declared, now applied to the bytes actually read. For
        // example, with a 256 MiB entry limit and 256 MiB already written, any further piece
        // throws.
        if (bytes > limits_.entryBytes - entryBytes)
            throw ZipError(EntryText(entry.name) + " unpacks to more than " + SizeText(limits_.entryBytes));
        if (bytes > limits_.totalBytes - total_)
            throw ZipError("the archive unpacks to more than " + SizeText(limits_.totalBytes) + " in all");
        total_ += bytes;
    }

private:
    UnpackLimits limits_;
    std::uint64_t total_ = 0;  // never above limits_.totalBytes
};

// What one unpacking created below the work folder, removed again when it
// fails: no part of a refused package stays behind.
class UnpackedFiles {
public:
    explicit UnpackedFiles(fs::path root) : root_(std::move(root)) {}
    ~UnpackedFiles() {
        if (!kept_) Remove();
    }
    UnpackedFiles(const UnpackedFiles&) = delete;
    UnpackedFiles& operator=(const UnpackedFiles&) = delete;

    // Creates `folder` with its missing parents, noting the ones it made.
    void MakeFolder(const fs::path& folder) {
        std::vector<fs::path> missing;
        std::error_code error;
        // Walks up from the folder and collects each level that does not exist yet. symlink_status
        // is used so that a dangling link counts as existing and is never claimed. The walk stops
        // at the root. Only these levels are removed on failure, never folders that were there
        // before.
        for (fs::path part = folder; part != root_ && part.has_relative_path() &&
                                     !fs::exists(fs::symlink_status(part, error));
             part = part.parent_path())
            missing.push_back(part);
        fs::create_directories(folder);
        // The levels were collected deepest first and are stored shallowest first, so Remove,
        // walking backwards, removes the deepest first.
        folders_.insert(folders_.end(), missing.rbegin(), missing.rend());
        // The check runs after creation because canonical needs the folder to exist. The new
        // folders are already recorded, so a link that leads elsewhere still gets them removed.
        if (!StaysInside(folder)) throw ZipError("a folder of the archive leads outside " + root_.string());
    }
    // Creates (or empties) the file `target`, noted before the first byte.
    FileDescriptor CreateFile(const fs::path& target) {
        // O_NOFOLLOW: a link left in the work folder is never written through.
        FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0) throw ZipError(ErrnoText("cannot create", target));
        // The file is recorded before the first write, so a failure while writing removes the
        // partial file.
        files_.push_back(target);
        return fd;
    }
    void Keep() { kept_ = true; }

private:
    // True when `path`, with every link resolved, lies in the root (canonical).
    bool StaysInside(const fs::path& path) const {
        // root_ is canonical. lexically_relative gives "." for the root itself and an empty path
        // when the two paths cannot be related, and the empty case counts as outside.
        const fs::path relative = fs::canonical(path).lexically_relative(root_);
        return !relative.empty() && *relative.begin() != "..";
    }
    void Remove() noexcept {
        std::error_code ignored;
        // Files are removed first so their folders can empty. Errors are ignored because this runs
        // from the destructor.
        for (const fs::path& file : files_) fs::remove(file, ignored);
        // Deepest first; a folder that holds something else stays.
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) fs::remove(*folder, ignored);
    }

    fs::path root_;
    std::vector<fs::path> files_;
    std::vector<fs::path> folders_;
    bool kept_ = false;
};

// Makes the folder and file for entry `index` and streams its bytes into the file under the
// budget. The file stays 0600 while it is written and takes its mode only afterwards.
void UnpackFile(const ZipPackage& package, std::size_t index, const fs::path& target, UnpackedFiles& unpacked,
                UnpackBudget& budget) {
    const ZipEntry& entry = package.entries()[index];
    unpacked.MakeFolder(target.parent_path());
    FileDescriptor fd = unpacked.CreateFile(target);
    std::uint64_t written = 0;
    package.ReadEntry(index, [&](std::string_view bytes) {
        budget.Take(entry, written, bytes.size());
        WriteAll(fd.get(), bytes.data(), bytes.size(), target);
        written += bytes.size();
    });
    if (::fchmod(fd.get(), entry.mode) != 0) throw ZipError(ErrnoText("cannot set the mode of", target));
    // close is checked because a delayed write error may show only there. release hands the
    // descriptor over so it is not closed a second time.
    if (::close(fd.release()) != 0) throw ZipError(ErrnoText("cannot write", target));
}

}  // namespace

std::vector<PackageFile> UnzipToDir(const fs::path& zipFile, const fs::path& destDir, UpdateView& view,
                                    const UnpackLimits& limits) {
    // The package is held in an optional so it can be opened inside the first busy-cursor scope
    // and used after that scope ends.
    std::optional<ZipPackage> package;
    {
        ScopedBusyCursor busy(view);
        package.emplace(ZipPackage::OpenFile(zipFile));
        // The entries are listed before any check, so a refused archive still shows its entries.
        for (const ZipEntry& entry : package->entries()) view.AddLine(EntryListLine(entry.name));
    }

    // Every entry is checked before the first byte is written.
    std::vector<std::string> names;
    for (const ZipEntry& entry : package->entries()) names.push_back(entry.name);
    // EntryPaths returns one path per name, in order, so relatives[i], targets[i] and entries()[i]
    // are the same entry.
    const std::vector<fs::path> relatives = EntryPaths(names);
    std::vector<fs::path> targets;
    std::vector<PackageFile> topFiles;
    for (std::size_t i = 0; i < relatives.size(); ++i) {
        const ZipEntry& entry = package->entries()[i];
        if (entry.kind == ZipEntry::Kind::Other) throw ZipError(EntryText(entry.name) + " is no plain file or folder");
        targets.push_back(destDir / relatives[i]);
        // One path component means the file is at the top. "bin/app" is left out, while "./app",
        // normalized to "app", is kept.
        if (entry.kind == ZipEntry::Kind::File && std::distance(relatives[i].begin(), relatives[i].end()) == 1)
            topFiles.push_back(PackageFile{relatives[i].string(), entry.mode});
    }
    UnpackBudget budget(limits);
    budget.Declared(package->entries());

    ScopedBusyCursor busy(view);
    try {
        fs::create_directories(destDir);
        // root_ is canonical so that StaysInside compares like with like. Because the object lives
        // inside the try, its destructor removes the partial unpacking before the exception is
        // rewrapped.
        UnpackedFiles unpacked(fs::canonical(destDir));
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const ZipEntry& entry = package->entries()[i];
            if (entry.kind == ZipEntry::Kind::Folder) {
                unpacked.MakeFolder(targets[i]);
                fs::permissions(targets[i], static_cast<fs::perms>(entry.mode), fs::perm_options::replace);
            } else {
                UnpackFile(*package, i, targets[i], unpacked, budget);
            }
        }
        // Only after the last entry is written does the record stop removing what was made.
        unpacked.Keep();
    } catch (const ZipError&) {
        // A ZipError passes through unchanged, while filesystem errors and other failures become
        // ZipError, so callers catch one kind.
        throw;
    } catch (const std::exception& failure) {
        throw ZipError(std::string("cannot unpack the archive: ") + failure.what());
    }
    return topFiles;
}

}  // namespace lingchuan
