#pragma once
// A folder that only this user can enter, for the desk's lock file and local
// socket. Another user able to rename, replace or write into it could take
// the lock away or answer in the desk's place, so the folder and its parent
// are checked before anything is put there.
#include <filesystem>
#include <string>

namespace lingchuan {

// Creates `folder` with mode 0700 when it is missing, then checks it: a real
// folder (no symbolic link), owned by this user, closed to group and others
// (a folder of ours that is not gets mode 0700), inside a parent owned by
// this user or root that others cannot change (or that is sticky, as /tmp
// is). Returns the empty text when the folder is fit, else why it is not.
std::string PreparePrivateFolder(const std::filesystem::path& folder);

}  // namespace lingchuan
