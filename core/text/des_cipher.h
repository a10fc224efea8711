#pragma once
// The DES block cipher (FIPS 46): key schedule and one 8-byte block.
// Bits are numbered as in the standard: bit 1 is the most significant bit of
// the first byte. The parity bits of the key are ignored.
#include <array>
#include <cstdint>

namespace lingchuan {

// The 16 round keys of 48 bits. Each is kept as two words laid out for the
// round function: the 6-bit groups of S-boxes 1, 3, 5, 7 at bits 26, 18, 10
// and 2 of the first word, those of S-boxes 2, 4, 6, 8 likewise in the second.
struct DesKeySchedule {
    std::array<std::array<std::uint32_t, 2>, 16> rounds{};
};

inline constexpr int kDesEncipher = 0;
inline constexpr int kDesDecipher = 1;

// The key schedule of an 8-byte key.
DesKeySchedule DesMakeKey(const std::uint8_t key[8]);

// Enciphers (kDesEncipher) or deciphers (kDesDecipher) one block in place.
void DesBlock(const DesKeySchedule& schedule, int direction, std::uint8_t block[8]);

}  // namespace lingchuan
