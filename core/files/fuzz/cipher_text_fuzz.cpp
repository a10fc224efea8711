// Fuzzes the decoding of hex text lines ("qel.log", "update.log"): any input
// either deciphers or raises ConversionError, and a line that deciphers to a
// text without a trailing NUL enciphers back to the same hex text (in upper
// case).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/files/install_keys.h"
#include "core/text/cipher_text.h"
#include "core/text/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lingchuan;
    static const std::string kKey = DefaultInstallKeys().log;
    const std::string hex(reinterpret_cast<const char*>(data), size);
    std::string plain;
    try {
        plain = DecryptHexStr(hex, kKey);
    } catch (const ConversionError&) {
        return 0;  // not hex text: refused with its error
    }
    (void)HexToInt(hex.substr(0, hex.size() / 2 * 2));
    const std::size_t whole = hex.size() / 16 * 16;  // the blocks that took part
    if (!plain.empty() && plain.size() > whole / 2 - 8) {
        std::string upper = hex.substr(0, whole);
        for (char& c : upper)
            if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        if (EncryptStrToHex(plain, kKey) != upper) std::abort();
    }
    return 0;
}
