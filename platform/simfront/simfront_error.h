#pragma once
#include <stdexcept>

namespace lingchuan::simfront {

// A file or an option simfront cannot use; the text says which and why.
class SimFrontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace lingchuan::simfront
