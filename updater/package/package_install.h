#pragma once
// Installing the files at the top of a package over the program folder, all
// or nothing, through a stage folder that a later run (or the desk at its
// start) can finish or undo after a crash (core/files/install_stage.h).
//
//   StagedInstall install(workDir, programDir, files, build);  // staged and checked; nothing replaced yet
//   ...                                                        // the desk is ended here
//   install.Commit();   // every file in place, then "update.ini"; or every file put back
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/files/install_stage.h"
#include "updater/package/package_file.h"

namespace lingchuan {

// What "update.ini" records once the files are in place.
struct InstalledBuildRecord {
    int build = 0;
    std::string versionText;
    std::string updateTime;  // "yy-mm-dd hh:nn:ss"
};

class StagedInstall {
public:
    struct Outcome {
        bool recorded = true;     // "update.ini" holds the new build
        std::string notRecorded;  // why not
    };

    // Copies each of `files` from `workDir` into a new stage in
    // `programDir` with the file's own mode (0755 or 0644: the mode of the
    // file it replaces plays no part), keeps a hard link to each file it
    // replaces, stages "update.ini" with `record`, and writes the stage's
    // record. Everything that could keep a file from being put in place is
    // found here: a target that is no file, one that cannot be linked
    // (immutable, another file system), a name the updater keeps for itself
    // ("update.ini", "update.lock", a stage folder), a name given twice.
    // Raises InstallError; the program folder is then as it was.
    StagedInstall(const std::filesystem::path& workDir, const std::filesystem::path& programDir,
                  const std::vector<PackageFile>& files, const InstalledBuildRecord& record);
    // Removes the stage, unless an install that could be neither finished
    // nor undone left it for the next run.
    ~StagedInstall();
    StagedInstall(const StagedInstall&) = delete;
    StagedInstall& operator=(const StagedInstall&) = delete;

    // Puts the files in place in name order, "update.ini" last. When a file
    // cannot be put in place, every file replaced so far is put back and
    // InstallError raised (InstallStuckError when one cannot be put back;
    // the stage then stays for the next run). A "update.ini" that cannot be
    // put in place leaves the files installed: the outcome says why. Call
    // it once.
    Outcome Commit();

private:
    std::optional<InstallStage> stage_;
    bool keep_ = false;
    bool committed_ = false;
};

}  // namespace lingchuan
