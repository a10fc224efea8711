#pragma once
// The stage of an update's install: a private folder ".update-install-XXXXXX"
// in the program folder (the same file system as the files it replaces, so
// every step is a rename or a link) that holds
//
//   new/<name>        the new content of each file
//   old/<name>        a hard link to the file it replaces, so the old content
//                     stays on disk whatever happens to the name
//   files.staged      the record of the files and their state, written once
//                     every new file and every link is on disk
//   files.installing  the same record, renamed so just before the first file
//                     is put in place
//
// Whoever finds a stage with its record after a crash can finish or undo the
// install (RecoverCutOffInstalls, install_recovery.h):
//
//   InstallStage stage = InstallStage::Create(programDir);
//   ... write NewFile(name), flush it ...; stage.Add(name);   // each file
//   stage.Seal();                                              // "files.staged"
//   ... the desk of the folder is ended ...
//   stage.PutInPlace();    // "files.installing", every file renamed, or every one put back
//   stage.Remove();
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/errors.h"

namespace lingchuan {

// A file of the install cannot be staged, put in place or put back; the
// text names it and the cause.
class InstallError : public Error {
public:
    using Error::Error;
};

// An install that could be neither finished nor undone: a file could not be
// put back. Its stage is kept, with its record, for a later try.
class InstallStuckError : public InstallError {
public:
    using InstallError::InstallError;
};

inline constexpr const char* kInstallStagePrefix = ".update-install-";

class InstallStage {
public:
    enum class Phase {
        kOpen,        // no record yet: nothing has been put in place
        kStaged,      // "files.staged": nothing has been put in place
        kInstalling,  // "files.installing": files may have been put in place
    };
    // What a stage's files are for: the program's files, all or nothing, or
    // the record of the installed build ("update.ini"), put in place last.
    enum class Kind { kProgramFile, kBuildRecord };

    struct PutInPlaceResult {
        bool recorded = true;      // the build record is in place too
        std::string notRecorded;   // why not, when it is not
        int placed = 0;            // files renamed into place by this call
    };

    // Makes a new, empty stage in `programDir`. Raises InstallError.
    static InstallStage Create(const std::filesystem::path& programDir);
    // The stage `folder` (in its program folder) as its record left it.
    // Raises InstallError when the record cannot be read or is damaged.
    static InstallStage Open(const std::filesystem::path& folder);
    // Whether the stage `folder` holds a record ("files.staged" or
    // "files.installing"): its install may have begun.
    static bool HasRecord(const std::filesystem::path& folder);

    InstallStage(InstallStage&&) noexcept = default;
    InstallStage& operator=(InstallStage&&) noexcept = default;

    const std::filesystem::path& folder() const { return folder_; }
    Phase phase() const { return phase_; }
    std::vector<std::string> names() const;

    // Where the new content of `name` goes before Add. Names are single
    // path parts without control characters.
    std::filesystem::path NewFile(const std::string& name) const;

    // Takes the new content of `name` from NewFile(name) and keeps a hard
    // link to the file it will replace, which must be missing
    // or a regular file. Files are put in place in the order added; add the
    // build record last. Raises InstallError: the name, a target that is no
    // file, a link that cannot be made (a file that could not be renamed
    // over either: on another file system, immutable).
    void Add(const std::string& name, Kind kind = Kind::kProgramFile);

    // Flushes the stage (its file system) and writes its record
    // ("files.staged"). Raises
    // InstallError. Call once, after the last Add.
    void Seal();

    // Marks the stage "files.installing" and renames every staged file over
    // its target, in order, skipping those already in place. All or
    // nothing for the program files: when one of them is neither staged nor
    // in place, or its target changed since it was staged, or it cannot be
    // renamed, every file is put back (Undo) and InstallError raised, or
    // InstallStuckError when a file cannot be put back. A
    // build record that cannot be put in place leaves the program files in
    // place and says so in the result.
    PutInPlaceResult PutInPlace();

    // Puts every replaced file back and removes every new file that had no
    // old one; a target that is neither the old nor the new file is left
    // alone. Raises InstallError when a file cannot be put back; the stage
    // then stays as it is, for a later try. Returns the files put back.
    int Undo();

    // Removes the stage: its record first (the install is then settled),
    // then the folder with whatever is left in it. Never raises.
    void Remove() noexcept;

    // A file as the record names it: its device and inode numbers.
    struct FileId {
        std::uint64_t dev = 0;
        std::uint64_t ino = 0;
    };

private:
    struct Entry {
        std::string name;
        Kind kind = Kind::kProgramFile;
        bool hadOld = false;
        FileId oldId;  // the replaced file (kept as old/<name>)
        FileId newId;  // the new file (new/<name>, then the target)
    };
    InstallStage(std::filesystem::path programDir, std::filesystem::path folder);
    std::filesystem::path Target(const Entry& entry) const;
    std::filesystem::path OldFile(const Entry& entry) const;
    std::filesystem::path RecordFile(Phase phase) const;
    std::string RecordText() const;
    void ReadRecord(const std::string& text);
    void Place(const Entry& entry);

    std::filesystem::path programDir_;
    std::filesystem::path folder_;
    Phase phase_ = Phase::kOpen;
    std::vector<Entry> entries_;
};

// Test seam: called after each step of an install that a crash could cut
// (the record written, the stage marked installing, each file put in place
// or back, the record removed) with a short name of the step ("sealed",
// "installing", "placed <name>", "put back <name>", "removed"). Empty: none.
void SetInstallStepHookForTesting(std::function<void(std::string_view step)> hook);

}  // namespace lingchuan
