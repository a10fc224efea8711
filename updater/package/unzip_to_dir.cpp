#include "updater/package/unzip_to_dir.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "updater/package/zip_entry_name.h"
#include "updater/package/zip_package.h"

namespace lingchuan {
namespace fs = std::filesystem;
namespace {

class ScopedBusyCursor {
public:
    explicit ScopedBusyCursor(UpdateView& view) : view_(view) { view_.SetBusyCursor(true); }
    ~ScopedBusyCursor() { view_.SetBusyCursor(false); }
    ScopedBusyCursor(const ScopedBusyCursor&) = delete;
    ScopedBusyCursor& operator=(const ScopedBusyCursor&) = delete;

private:
    UpdateView& view_;
};

// True when `path`, with every link resolved, lies in `root` (already canonical).
bool StaysInside(const fs::path& path, const fs::path& root) {
    const fs::path resolved = fs::canonical(path);
    const fs::path relative = resolved.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

void MakeFolder(const fs::path& folder, const fs::path& root) {
    fs::create_directories(folder);
    if (!StaysInside(folder, root)) throw ZipError("a folder of the archive leads outside " + root.string());
}

void WriteAll(int fd, std::string_view bytes, const fs::path& file) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw ZipError("cannot write " + file.string() + ": " + std::strerror(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void UnpackFile(const ZipPackage& package, std::size_t index, const fs::path& target, const fs::path& root) {
    MakeFolder(target.parent_path(), root);
    // O_NOFOLLOW: a link left in the work folder is never written through.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw ZipError("cannot create " + target.string() + ": " + std::strerror(errno));
    try {
        package.ReadEntry(index, [&](std::string_view bytes) { WriteAll(fd, bytes, target); });
        if (::fchmod(fd, package.entries()[index].mode) != 0)
            throw ZipError("cannot set the mode of " + target.string());
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) throw ZipError("cannot write " + target.string());
}

}  // namespace

std::vector<PackageFile> UnzipToDir(const fs::path& zipFile, const fs::path& destDir, UpdateView& view) {
    std::optional<ZipPackage> package;
    {
        ScopedBusyCursor busy(view);
        package.emplace(ZipPackage::OpenFile(zipFile));
        for (const ZipEntry& entry : package->entries()) view.AddLine(EntryListLine(entry.name));
    }

    // Every entry is checked before the first byte is written.
    std::vector<fs::path> targets;
    std::vector<PackageFile> topFiles;
    for (const ZipEntry& entry : package->entries()) {
        const std::optional<fs::path> relative = SafeEntryPath(entry.name);
        if (!relative) throw ZipError("the archive's entry \"" + entry.name + "\" would land outside the work folder");
        if (entry.kind == ZipEntry::Kind::Other)
            throw ZipError("the archive's entry \"" + entry.name + "\" is no plain file or folder");
        targets.push_back(destDir / *relative);
        if (entry.kind == ZipEntry::Kind::File && std::distance(relative->begin(), relative->end()) == 1)
            topFiles.push_back(PackageFile{relative->string(), entry.mode});
    }

    ScopedBusyCursor busy(view);
    try {
        fs::create_directories(destDir);
        const fs::path root = fs::canonical(destDir);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const ZipEntry& entry = package->entries()[i];
            if (entry.kind == ZipEntry::Kind::Folder) {
                MakeFolder(targets[i], root);
                fs::permissions(targets[i], static_cast<fs::perms>(entry.mode), fs::perm_options::replace);
            } else {
                UnpackFile(*package, i, targets[i], root);
            }
        }
    } catch (const ZipError&) {
        throw;
    } catch (const std::exception& failure) {
        throw ZipError(std::string("cannot unpack the archive: ") + failure.what());
    }
    return topFiles;
}

}  // namespace lingchuan
