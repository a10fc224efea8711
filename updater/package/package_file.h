#pragma once
// A file at the top of an update package: what the install puts over the
// program folder.
#include <string>

namespace lingchuan {

struct PackageFile {
    std::string name;     // one path part, as unpacked into the work folder
    unsigned mode = 0644;  // 0755 when the archive marks it executable
};

}  // namespace lingchuan
