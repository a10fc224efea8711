#pragma once
// The four DES keys of the installation's own files. They are settings of the
// installation, read from the plain INI file "install.ini" in the program
// folder, section "keys":
//   log=...          the log "qel.log" / "update.log"
//   settings=...     "system.ini", "config.ini", "qel.ini"
//   mycontract=...   the my-contract list "mywatch.dat"
//   quoteserver=...  the quote-server list "stockhq.dat"
// A key that is absent or empty takes its default value, the one that reads
// the files installations already hold. Keys are bytes (the GBK form of the
// INI text) and must never be logged or shown.
#include <string>

namespace lingchuan {

struct InstallKeys {
    std::string log;
    std::string settings;
    std::string myContract;
    std::string quoteServer;
};

// The keys, read from "install.ini" on first use and kept for the run.
InstallKeys GetInstallKeys();

// The built-in defaults (the only place that holds key values).
InstallKeys DefaultInstallKeys();

// Tests: forget the keys read, so the next call reads "install.ini" of the
// program folder in force then.
void ResetInstallKeysForTesting();

}  // namespace lingchuan
