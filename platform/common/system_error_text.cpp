#include "platform/common/system_error_text.h"

#include <cstring>

namespace lingchuan::platform {

std::string SystemErrorText(int code) {
    char buffer[256];
    // The GNU form: the text, in `buffer` or a static one.
    return ::strerror_r(code, buffer, sizeof buffer);
}

}  // namespace lingchuan::platform
