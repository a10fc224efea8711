// Fuzzes the reading of the encoded settings files ("system.ini",
// "config.ini", "qel.ini"). The first byte picks what the rest is: 0 the
// file's bytes (enciphered), 1 the plain settings text (enciphered here, so
// the parser sees every text and not only what deciphers), 2 the file's bytes
// in the compressed form. Whatever loads must save again without an error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/files/install_keys.h"
#include "core/files/qel_properties.h"
#include "core/text/cipher_text.h"
#include "core/text/gbk.h"
#include "core/text/hashed_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lingchuan;
    if (size == 0) return 0;
    static const std::string kKey = DefaultInstallKeys().settings;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string file(bytes);
    int compressed = 0;
    switch (data[0] % 3) {
        case 0: break;
        case 1:
            while (!file.empty() && file.back() == '\0') file.pop_back();
            file = EncryptStr(file, kKey);
            break;
        default: compressed = 1; break;
    }
    const auto text = DecodeSettingsText(file, compressed, kKey);
    if (!text) return 0;  // refused: the file is kept aside and reads as empty
    HashedStringList items;
    ParseSettingsText(*text, items);
    for (std::size_t i = 0; i < items.Count(); ++i) (void)ValueOf(items, items.Name(i));
    (void)ValueOf(items, "sequence-seq");
    const std::string joined = JoinSettingsText(items);
    const std::string stored = EncodeSettingsText(joined, compressed, kKey);  // must not throw
    const auto again = DecodeSettingsText(stored, compressed, kKey);
    if (!again || *again != joined) std::abort();
    return 0;
}
