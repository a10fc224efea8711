/*
 * Wraps dlopen, dlsym and dlclose: the constructor opens with RTLD_NOW so unresolved symbols fail
 * at load and throw, Find looks up a name, the destructor closes the handle.
 */
#include "gateway/testing/shared_library.h"

#include <dlfcn.h>

namespace lingchuan::gateway::testing {

SharedLibrary::SharedLibrary(const std::string &path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) {
        const char *error = dlerror();
        throw std::runtime_error(error != nullptr ? error : "dlopen failed: " + path);
    }
}

SharedLibrary::~SharedLibrary() { dlclose(handle_); }

void *SharedLibrary::Find(const char *name) const { return dlsym(handle_, name); }

}  // namespace lingchuan::gateway::testing
