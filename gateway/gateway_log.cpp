#include "gateway/gateway_log.h"

namespace lingchuan::ordlink {
namespace {

// Built when the library is loaded, closed when it is unloaded. On Linux the
// path names a folder "c:" under the working folder, which normally does not
// exist: the open then fails, which is ignored.
const GatewayLog loadLog("c:/ctp.log");

}  // namespace

GatewayLog::GatewayLog(const char *path) {
    try {
        stream_.open(path, std::ios::out | std::ios::trunc);
    } catch (...) {
        // Nothing is ever written to it: a file that cannot be made changes nothing.
    }
}

void GatewayLog::Log(std::string_view) const noexcept {}

const GatewayLog &TheGatewayLog() { return loadLog; }

}  // namespace lingchuan::ordlink
