/*
 * Creates a uniquely named, owner-only folder under the system temp directory with mkdtemp, and
 * deletes it with all its contents when the object goes out of scope.
 */
#include "platform/os/tests/os_temp_dir.h"

#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace lingchuan::testing {

OsTempDir::OsTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lingchuan-os-XXXXXX").string();
    // mkdtemp rewrites the six X's in place, which is why the string's own buffer is passed;
    // failure throws, so no test runs without its folder.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

OsTempDir::~OsTempDir() {
    std::error_code ignored;
    // Owner permissions are added back first so that a test which narrowed a folder's mode cannot
    // block remove_all; errors are swallowed because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace lingchuan::testing
