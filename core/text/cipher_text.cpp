/*
 * DES enciphering of byte strings in ECB mode with NUL padding, plus conversion to and from hex.
 * EncryptStr pads the text and enciphers it block by block, and EncryptStrToHex passes that
 * through BytesToHex. DecryptHexStr parses hex pairs into bytes, then DecryptStr deciphers them
 * and strips the trailing NULs. Each call gets its key schedule from ScheduleOf, which rebuilds
 * the schedule only when the key differs from the last key this thread used.
 */
#include "core/text/cipher_text.h"

#include <cstring>

#include "core/text/des_cipher.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

// The key schedule of a key, NUL-padded or cut to 8 bytes. Each thread keeps
// the schedule of the last key it used: the log and the settings files use
// one key each, so most calls skip the derivation; nothing is shared between
// threads.
const DesKeySchedule& ScheduleOf(std::string_view key) {
    struct Cache {
        std::uint8_t key[8];
        DesKeySchedule schedule;
        bool valid = false;
    };
    // Each thread has its own cache, so no lock is needed, and the returned reference stays valid
    // until the same thread asks for a different key.
    thread_local Cache cache;
    std::uint8_t padded[8] = {};
    // Keys longer than 8 bytes are cut and shorter ones end in NUL bytes, so "abc" and "abc"
    // followed by a NUL derive the same schedule.
    std::memcpy(padded, key.data(), key.size() < 8 ? key.size() : 8);
    // valid covers the first call, when cache.key holds no key yet.
    if (!cache.valid || std::memcmp(cache.key, padded, 8) != 0) {
        cache.schedule = DesMakeKey(padded);
        std::memcpy(cache.key, padded, 8);
        cache.valid = true;
    }
    return cache.schedule;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

[[noreturn]] void NotHex() { throw ConversionError("Error: not a Hex String"); }

}  // namespace

std::string EncryptStr(std::string_view text, std::string_view key) {
    // Deciphering strips trailing NULs, so a text ending in one could not come back unchanged.
    if (!text.empty() && text.back() == '\0') throw Error("Error: the last char is NULL char.");
    const DesKeySchedule& schedule = ScheduleOf(key);
    std::string out(text);
    // Rounds up to a multiple of 8: 13 bytes become 16, 8 stay 8, and the empty text enciphers to
    // nothing.
    out.resize((text.size() + 7) / 8 * 8, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(out.data());
    for (std::size_t i = 0; i < out.size(); i += 8) DesBlock(schedule, kDesEncipher, bytes + i);
    return out;
}

std::string DecryptStr(std::string_view cipher, std::string_view key) {
    const DesKeySchedule& schedule = ScheduleOf(key);
    // A partial last block is dropped: 20 bytes are deciphered as 16.
    std::string out(cipher.substr(0, cipher.size() / 8 * 8));
    auto* bytes = reinterpret_cast<std::uint8_t*>(out.data());
    for (std::size_t i = 0; i < out.size(); i += 8) DesBlock(schedule, kDesDecipher, bytes + i);
    while (!out.empty() && out.back() == '\0') out.pop_back();
    return out;
}

std::string BytesToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex(bytes.size() * 2, '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // High nibble first, so each byte gives two digits in reading order.
        hex[2 * i] = kDigits[b >> 4];
        hex[2 * i + 1] = kDigits[b & 15];
    }
    return hex;
}

std::string EncryptStrToHex(std::string_view text, std::string_view key) {
    return BytesToHex(EncryptStr(text, key));
}

std::uint64_t HexToInt(std::string_view hex) {
    std::uint64_t value = 0;
    for (char c : hex) {
        const int digit = HexDigit(c);
        if (digit < 0) NotHex();
        // Unsigned arithmetic, so more than 16 digits wrap modulo 2^64.
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::string DecryptHexStr(std::string_view hex, std::string_view key) {
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    // The loop stops before an unpaired last digit, so "ABC" yields one byte and the "C" is never
    // checked.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) NotHex();
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return DecryptStr(bytes, key);
}

}  // namespace lingchuan
