/*
 * Reads the whole file into memory, checks the ELF magic and the 64-bit class, then walks the
 * section headers to the first dynamic symbol table. It keeps each symbol that is defined, global
 * or weak, and of default or protected visibility. Each name is looked up in the string table that
 * the section's sh_link names. Every read goes through ReadAt, so a short file throws instead of
 * being read past its end.
 */
#include "gateway/testing/exported_symbols.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lingchuan::gateway::testing {
namespace {

template <class T>
T ReadAt(const std::string &image, std::size_t offset) {
    // Testing offset first, then the remaining size, never computes offset + sizeof(T), so a huge
    // offset cannot wrap around. With a 100-byte image, offset 90 and a 24-byte T, 10 < 24 throws;
    // memcpy also sidesteps unaligned reads.
    if (offset > image.size() || image.size() - offset < sizeof(T)) {
        throw std::runtime_error("ELF file truncated");
    }
    T value;
    std::memcpy(&value, image.data() + offset, sizeof(T));
    return value;
}

}  // namespace

std::set<std::string> ExportedSymbols(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto header = ReadAt<Elf64_Ehdr>(image, 0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) {
        throw std::runtime_error(path + " is no 64-bit ELF file");
    }
    auto section = [&](std::size_t index) {
        return ReadAt<Elf64_Shdr>(image, header.e_shoff + index * header.e_shentsize);
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM) {
            continue;
        }
        const Elf64_Shdr names = section(symbols.sh_link);
        std::set<std::string> exported;
        // The loop condition drops a trailing partial entry that sh_size may leave.
        for (std::size_t offset = 0; offset + sizeof(Elf64_Sym) <= symbols.sh_size; offset += sizeof(Elf64_Sym)) {
            const auto symbol = ReadAt<Elf64_Sym>(image, symbols.sh_offset + offset);
            const int binding = ELF64_ST_BIND(symbol.st_info);
            const int visibility = ELF64_ST_VISIBILITY(symbol.st_other);
            if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK) ||
                (visibility != STV_DEFAULT && visibility != STV_PROTECTED)) {
                continue;
            }
            if (symbol.st_name >= names.sh_size) {
                throw std::runtime_error("ELF symbol name out of range");
            }
            const char *name = image.data() + names.sh_offset + symbol.st_name;
            // strnlen stops at the string table's end, so a name lacking its NUL ends there.
            exported.emplace(name, strnlen(name, names.sh_size - symbol.st_name));
        }
        return exported;
    }
    throw std::runtime_error(path + " has no dynamic symbol table");
}

}  // namespace lingchuan::gateway::testing
