#pragma once
// The names a shared library exports: the defined, global or weak symbols of
// its dynamic symbol table with default or protected visibility. Read from
// the ELF file itself, so that a test sees exactly what a host could bind.
#include <set>
#include <string>

namespace lingchuan::gateway::testing {

// Throws std::runtime_error when the file is no 64-bit ELF file with a
// dynamic symbol table.
std::set<std::string> ExportedSymbols(const std::string &path);

}  // namespace lingchuan::gateway::testing
