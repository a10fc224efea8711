/*
 * Checks DES against the standard's published vectors, both ways, and then the text layer built on
 * it. It covers padding to whole 8-byte blocks, refusal of a trailing NUL, use of only the first
 * eight key bytes, round trips that ignore partial tails, hex text in either case, and HexToInt's
 * error message.
 */
#include <gtest/gtest.h>

#include "core/text/cipher_text.h"
#include "core/text/des_cipher.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

// Reads pairs of hex digits through HexToInt. An odd last character is dropped.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(HexToInt(hex.substr(i, 2))));
    return bytes;
}

TEST(DesTest, PublishedVectorsOfTheStandard) {
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } vectors[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},  // variable plain text
        {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},  // variable key
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},  // "Now is t"
        {"0123456789ABCDEF", "68652074696D6520", "6A271787AB8883F9"},  // "he time "
        {"0123456789ABCDEF", "666F7220616C6C20", "893D51EC4B563B53"},  // "for all "
    };
    // Each vector enciphers and then deciphers with the same schedule, so the second check proves
    // the round trip.
    for (const auto& v : vectors) {
        const std::string key = FromHex(v.key);
        const DesKeySchedule schedule = DesMakeKey(reinterpret_cast<const std::uint8_t*>(key.data()));
        std::string block = FromHex(v.plain);
        DesBlock(schedule, kDesEncipher, reinterpret_cast<std::uint8_t*>(block.data()));
        EXPECT_EQ(BytesToHex(block), v.cipher) << v.key << " " << v.plain;
        DesBlock(schedule, kDesDecipher, reinterpret_cast<std::uint8_t*>(block.data()));
        EXPECT_EQ(BytesToHex(block), v.plain);
    }
}

TEST(DesTest, EcbOverATextMatchesTheStandardExample) {
    // The 24 bytes make three blocks, and the expected text is the three "Now is t", "he time ",
    // "for all " ciphers above, joined in order.
    EXPECT_EQ(EncryptStrToHex("Now is the time for all ", FromHex("0123456789ABCDEF")),
              "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53");
}

TEST(CipherTextTest, PaddingToWholeBlocks) {
    const struct {
        std::size_t plain;
        std::size_t cipher;
    } cases[] = {{0, 0}, {1, 8}, {7, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 24}};
    for (const auto& c : cases)
        EXPECT_EQ(EncryptStr(std::string(c.plain, 'x'), "LoxWend").size(), c.cipher) << c.plain;
    // A text whose last byte is NUL raises, and the exact message is checked below.
    EXPECT_THROW(EncryptStr(std::string("abc\0", 4), "LoxWend"), Error);
    try {
        EncryptStr(std::string("a\0", 2), "k");
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Error: the last char is NULL char.");
    }
    // A NUL inside the text is fine.
    const std::string inner("a\0b", 3);
    EXPECT_EQ(DecryptStr(EncryptStr(inner, "k"), "k"), inner);
}

TEST(CipherTextTest, OnlyTheFirstEightKeyBytesCountAndShortKeysArePadded) {
    const std::string text = "basic-exitPolicy=1;md_password=secret";
    const std::string withShort = EncryptStr(text, "abc");
    EXPECT_EQ(withShort, EncryptStr(text, std::string("abc\0\0\0\0\0", 8)));
    EXPECT_EQ(EncryptStr(text, "DUN Orchidwell"), EncryptStr(text, "DUN Orch"));
    EXPECT_EQ(EncryptStr(text, ""), EncryptStr(text, std::string(8, '\0')));
    // 'h' and 'j' differ in bit 0x02, not the parity bit, so the results must differ.
    EXPECT_NE(EncryptStr(text, "DUN Orch"), EncryptStr(text, "DUN Orcj"));
}

TEST(CipherTextTest, RoundTripsAndIgnoresPartialTails) {
    // Cases cover a single byte, exactly one block, GBK bytes, and 1000 bytes (125 blocks) of
    // 0xFF.
    for (const std::string& text : {std::string("a"), std::string("12345678"), ToGbk("09:31:05:定价买入 cu1109"),
                                   std::string(1000, '\xFF')}) {
        const std::string cipher = EncryptStr(text, "LoxWend");
        EXPECT_EQ(DecryptStr(cipher, "LoxWend"), text);
        // Four extra bytes are less than a block, so decryption skips them.
        EXPECT_EQ(DecryptStr(cipher + "abcd", "LoxWend"), text);  // a tail of 4 bytes is ignored
    }
    EXPECT_EQ(DecryptStr("", "k"), "");
    // Five bytes make no whole block, so the result is "".
    EXPECT_EQ(DecryptStr("short", "k"), "");
}

TEST(CipherTextTest, HexTextUpperWhenWrittenEitherCaseWhenRead) {
    const std::string hex = EncryptStrToHex("abc", "LoxWend");
    // "abc" pads to one 8-byte block, which is 16 hex characters.
    ASSERT_EQ(hex.size(), 16u);
    for (char c : hex) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << hex;
    std::string lower = hex;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(DecryptHexStr(lower, "LoxWend"), "abc");
    EXPECT_EQ(DecryptHexStr(hex + "7", "LoxWend"), "abc");  // odd last character ignored
    // A non-hex digit raises ConversionError, and so does a "0x" prefix.
    EXPECT_THROW(DecryptHexStr(hex.substr(0, 14) + "G0", "LoxWend"), ConversionError);
    EXPECT_THROW(DecryptHexStr("0x1234", "LoxWend"), ConversionError);
    EXPECT_EQ(DecryptHexStr("", "LoxWend"), "");
}

TEST(CipherTextTest, HexToInt) {
    EXPECT_EQ(HexToInt(""), 0u);
    EXPECT_EQ(HexToInt("ff"), 255u);
    // 0x1A0 is 1×256 + 10×16 = 416.
    EXPECT_EQ(HexToInt("1A0"), 416u);
    try {
        HexToInt("1g");
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "Error: not a Hex String");
    }
}

}  // namespace
}  // namespace lingchuan
