#pragma once
// DES in ECB mode over byte strings, with NUL padding of the text and of the
// key to 8 bytes, and the hex text form of enciphered bytes. The functions
// work on bytes: callers pass the GBK bytes of their text, so the files stay
// byte-compatible with the ones installations hold.
//
// Only the first 8 bytes of a key take part; a shorter key is NUL-padded.
// Any thread may call them at any time: the only state is a per-thread copy
// of the last key schedule derived.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lingchuan {

// Enciphered bytes come in whole blocks of this size: a length that is no
// multiple of it means the bytes were cut short.
inline constexpr std::size_t kCipherBlock = 8;

// The text NUL-padded to a multiple of 8 and enciphered block by block.
// Raises Error("Error: the last char is NULL char.") when the text ends with
// a NUL byte; the empty text gives the empty result.
std::string EncryptStr(std::string_view text, std::string_view key);

// The whole 8-byte blocks deciphered and joined, trailing NUL bytes removed;
// a tail shorter than 8 bytes is ignored.
std::string DecryptStr(std::string_view cipher, std::string_view key);

// EncryptStr written as hex text: two upper-case digits per byte.
std::string EncryptStrToHex(std::string_view text, std::string_view key);

// The hex text cut into pairs (an odd last character is ignored), turned into
// bytes and deciphered. Raises ConversionError("Error: not a Hex String") for
// a character that is no hex digit (either case is accepted).
std::string DecryptHexStr(std::string_view hex, std::string_view key);

// The value of a text of hex digits, read left to right (value × 16 + digit,
// wrapping at 64 bits); the empty text gives 0. Raises ConversionError
// ("Error: not a Hex String") for any other character.
std::uint64_t HexToInt(std::string_view hex);

// Bytes as hex text, two upper-case digits each.
std::string BytesToHex(std::string_view bytes);

}  // namespace lingchuan
