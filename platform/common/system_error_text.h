#pragma once
// The system's text of an errno value for the stand-ins in platform/, which
// do not include the core (the core has its own in core/files/file_io.h).
#include <string>

namespace lingchuan::platform {

// strerror_r's text of `code`: safe on any thread, unlike strerror, whose
// buffer the next call on another thread may overwrite.
std::string SystemErrorText(int code);

}  // namespace lingchuan::platform
