#pragma once
// ordlink's log: the library's steps are named to it, and it writes nothing.
// It holds an output stream on its file, opened when the library is loaded
// (the file is created, or emptied when it exists) and never written to; a
// file that cannot be opened changes nothing.
#include <fstream>
#include <string_view>

namespace lingchuan::ordlink {

class GatewayLog {
public:
    explicit GatewayLog(const char *path);
    GatewayLog(const GatewayLog &) = delete;
    GatewayLog &operator=(const GatewayLog &) = delete;

    void Log(std::string_view text) const noexcept;

private:
    std::ofstream stream_;
};

// The library's log on "c:/ctp.log", made when the library is loaded.
const GatewayLog &TheGatewayLog();

}  // namespace lingchuan::ordlink
