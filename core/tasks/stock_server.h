#pragma once
// The quote-server list of the supplied file "stockhq.dat" in the program
// folder: lines separated by CR LF, DES-enciphered as a whole under the
// quote-server key of the installation. It is read once, shuffled and counted
// in the log; the program only reads it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lingchuan {

class TStockServer {
public:
    // Reads the file when it exists and logs "IP count:" + the number of
    // lines; without the file the list stays absent and nothing is logged.
    explicit TStockServer(std::filesystem::path fileName);

    const std::filesystem::path& fileName() const { return fileName_; }
    // The lines of the file in random order; nullopt without the file.
    const std::optional<std::vector<std::string>>& servers() const { return servers_; }

private:
    std::filesystem::path fileName_;
    std::optional<std::vector<std::string>> servers_;
};

// The process-wide list of "stockhq.dat" in the program folder.
const TStockServer& GetStockServer();
// Tests: forget the list.
void ResetStockServerForTesting();

}  // namespace lingchuan
