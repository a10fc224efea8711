/*
 * Makes a folder with a unique name under the system temporary folder, through mkdtemp, which
 * fills in the six Xs in place. On destruction it removes the folder and all its contents,
 * ignoring any error.
 */
#include "gateway/testing/scratch_folder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace lingchuan::gateway::testing {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gateway-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace lingchuan::gateway::testing
