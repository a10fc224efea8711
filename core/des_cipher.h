#pragma once
// The DES block cipher (FIPS 46): key schedule and one 8-byte block.
// Bits are numbered as in the standard: bit 1 is the most significant bit of
// the first byte. The parity bits of the key are ignored.
#include <array>
#include <cstdint>

namespace lingchuan {

// The 16 round keys, each kept as its eight 6-bit groups (one per S-box).
struct DesKeySchedule {
    std::array<std::array<std::uint8_t, 8>, 16> rounds{};
};

inline constexpr int kDesEncipher = 0;
inline constexpr int kDesDecipher = 1;

// The key schedule of an 8-byte key.
DesKeySchedule DesMakeKey(const std::uint8_t key[8]);

// Enciphers (kDesEncipher) or deciphers (kDesDecipher) one block in place.
void DesBlock(const DesKeySchedule& schedule, int direction, std::uint8_t block[8]);

}  // namespace lingchuan
