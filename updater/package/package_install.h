#pragma once
// Installing the files that lie directly in the work folder over the program
// folder, all or nothing: afterwards either every file of the package is in
// place or the folder is as it was. Files in sub-folders of the work folder
// are not installed.
//
//   StagedInstall install(workDir, programDir);  // copies and checks; nothing replaced yet
//   ...                                          // the desk is ended here
//   install.Commit();                            // every file in place, or every one put back
#include <filesystem>
#include <string>
#include <vector>

#include "core/text/errors.h"

namespace lingchuan {

// A file of the package cannot be installed; the text names it and the cause.
class InstallError : public Error {
public:
    using Error::Error;
};

class StagedInstall {
public:
    // Copies every file of ListDirFiles(workDir) into a new private folder
    // inside `programDir` (the same file system, so each copy can be renamed
    // over its target) and checks that every target is missing or a regular
    // file. A copy takes the mode of the file it will replace, or that of its
    // source when there is none. Raises InstallError; the program folder is
    // then as it was.
    StagedInstall(const std::filesystem::path& workDir, const std::filesystem::path& programDir);
    // Removes the private folder with whatever is left in it.
    ~StagedInstall();
    StagedInstall(const StagedInstall&) = delete;
    StagedInstall& operator=(const StagedInstall&) = delete;

    // Puts the copies in place in name order. Each old file is first kept in
    // the private folder (a hard link, so its name never goes missing; moved
    // there where the file system has no hard links), then its copy is renamed
    // over it. When any step fails, every file replaced so far is put back,
    // every new one removed, and InstallError is raised. Call it once.
    void Commit();

private:
    struct File {
        std::string name;
        std::filesystem::path target;
        std::filesystem::path staged;  // the new content, in the private folder
        std::filesystem::path kept;    // where the old file is kept during Commit
        bool hadOld = false;
        bool keptAside = false;
        bool placed = false;
    };
    void RollBack(std::string& why);

    std::filesystem::path programDir_;
    std::filesystem::path stageDir_;
    std::vector<File> files_;
    bool committed_ = false;
};

}  // namespace lingchuan
