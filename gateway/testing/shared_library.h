#pragma once
// A shared library opened with its own symbol scope (RTLD_LOCAL), so that two
// libraries exporting the same names (ordlink and quolink both export DllInit)
// can be bound side by side, each through its own handle.
#include <stdexcept>
#include <string>

namespace lingchuan::gateway::testing {

class SharedLibrary {
public:
    // Throws std::runtime_error with the loader's message when it cannot be opened.
    explicit SharedLibrary(const std::string &path);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    // The address of an exported symbol, or null.
    void *Find(const char *name) const;

    // An exported function as the given pointer type; throws when it is missing.
    template <class Function>
    Function Get(const char *name) const {
        void *address = Find(name);
        if (address == nullptr) {
            throw std::runtime_error(std::string("missing export ") + name);
        }
        return reinterpret_cast<Function>(address);
    }

private:
    void *handle_;
};

}  // namespace lingchuan::gateway::testing
