/*
 * DES on single 8-byte blocks. DesMakeKey derives the sixteen round keys and stores each one as
 * the six-bit groups of the even and odd S-boxes, placed at the bit positions RoundFunction reads
 * them from. DesBlock applies the initial permutation, then sixteen Feistel rounds, then the final
 * permutation. The rounds use the keys in order to encipher and in reverse to decipher. Every
 * permutation, and every S-box fused with P, is a table lookup from one table set that is built on
 * first use and then shared.
 */
#include "core/text/des_cipher.h"

namespace lingchuan {
namespace {

// The tables of the standard, 1-based bit numbers.
constexpr std::uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4, 62, 54, 46, 38, 30, 22,
    14, 6,  64, 56, 48, 40, 32, 24, 16, 8, 57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
    27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

constexpr std::uint8_t kFinalPermutation[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31, 38, 6, 46, 14, 54, 22,
    62, 30, 37, 5, 45, 13, 53, 21, 61, 29, 36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11,
    51, 19, 59, 27, 34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

constexpr std::uint8_t kRoundPermutation[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23,
                                                26, 5, 18, 31, 10, 2,  8,  24, 14, 32, 27,
                                                3,  9, 19, 13, 30, 6,  22, 11, 4,  25};

constexpr std::uint8_t kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43, 35, 27,
    19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr std::uint8_t kPermutedChoice2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// The left rotation applied to both key halves in each of the 16 rounds.
constexpr std::uint8_t kRotations[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Indexed by box, then row, then column; the constructor takes the row from the outer two bits of
// a six-bit group and the column from the middle four.
constexpr std::uint8_t kSBoxes[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

// Bit n (1-based from the most significant end) of a `width`-bit value.
constexpr std::uint64_t Bit(std::uint64_t value, int n, int width) { return (value >> (width - n)) & 1; }

// Speed: the log enciphers every line, so everything runs from tables built
// once. A bit permutation becomes one lookup per input byte, and each S-box is
// fused with the round permutation P, so a round is eight lookups.
struct Tables {
    // Each permutation holds one table per input byte; ORing the lookups of all the bytes gives
    // the whole permuted value.
    std::uint64_t initial[8][256];
    std::uint64_t final[8][256];
    std::uint64_t choice1[8][256];  // 64 -> 56 bits, right-aligned
    // Seven tables because its input is the 56-bit joined C and D halves.
    std::uint64_t choice2[7][256];  // 56 -> 48 bits, right-aligned
    // sp[box][g] holds the four output bits of S-box `box` for the six-bit group g, already moved
    // to where P puts them in the 32-bit result.
    std::uint32_t sp[8][64];

    Tables() {
        BuildPermutation(kInitialPermutation, 64, 64, initial);
        BuildPermutation(kFinalPermutation, 64, 64, final);
        BuildPermutation(kPermutedChoice1, 56, 64, choice1);
        BuildPermutation(kPermutedChoice2, 48, 56, choice2);
        for (int box = 0; box < 8; ++box) {
            for (int group = 0; group < 64; ++group) {
                // The row is bits 5 and 0 of the group and the column is bits 4 to 1. For group 33
                // (binary 100001): row = (33 >> 4 & 2) | 1 = 3, and column = (33 >> 1) & 15 = 0.
                const int row = ((group >> 4) & 2) | (group & 1);
                const int column = (group >> 1) & 15;
                // Box 0's four bits go highest (shift 28) and box 7's lowest (shift 0), where they
                // stand in the joined S-box output before P.
                const std::uint32_t before = static_cast<std::uint32_t>(kSBoxes[box][row][column]) << (28 - 4 * box);
                std::uint32_t after = 0;
                for (int i = 0; i < 32; ++i)
                    after |= static_cast<std::uint32_t>(Bit(before, kRoundPermutation[i], 32)) << (31 - i);
                sp[box][group] = after;
            }
        }
    }

    // Output bit i of `outWidth` takes input bit table[i] of `inWidth`; the
    // lookup of input byte b (most significant first) holds its share.
    template <std::size_t Bytes>
    static void BuildPermutation(const std::uint8_t* table, int outWidth, int inWidth,
                                 std::uint64_t (&out)[Bytes][256]) {
        for (std::size_t byte = 0; byte < Bytes; ++byte) {
            for (int value = 0; value < 256; ++value) {
                // Byte 0 is the most significant: at shift 56 for a 64-bit input and at shift 48
                // for a 56-bit one.
                const std::uint64_t input = static_cast<std::uint64_t>(value) << (inWidth - 8 - 8 * static_cast<int>(byte));
                std::uint64_t result = 0;
                for (int i = 0; i < outWidth; ++i) result |= Bit(input, table[i], inWidth) << (outWidth - 1 - i);
                out[byte][value] = result;
            }
        }
    }
};

const Tables& GetTables() {
    // A function-local static is built once, on first use, and its construction is thread-safe.
    static const Tables tables;
    return tables;
}

template <std::size_t Bytes>
std::uint64_t Permute(const std::uint64_t (&table)[Bytes][256], std::uint64_t value) {
    std::uint64_t result = 0;
    for (std::size_t byte = 0; byte < Bytes; ++byte)
        result |= table[byte][(value >> (8 * (Bytes - 1 - byte))) & 0xff];
    return result;
}

// Called here only with 31 and 3; the count must stay between 1 and 31, because shifting a 32-bit
// value by 32 is undefined.
std::uint32_t RotateLeft(std::uint32_t value, int count) { return (value << count) | (value >> (32 - count)); }

// f(R, K). The expansion gives S-box i (0-based) the bits 4i .. 4i+5 of R
// (1-based, cyclic): rotated right by one, R holds the groups of the even
// boxes at bits 26, 18, 10, 2; rotated left by three, those of the odd ones.
std::uint32_t RoundFunction(const Tables& t, std::uint32_t right, const std::array<std::uint32_t, 2>& key) {
    // A left rotation by 31 is a right rotation by one.
    const std::uint32_t even = RotateLeft(right, 31) ^ key[0];
    const std::uint32_t odd = RotateLeft(right, 3) ^ key[1];
    return t.sp[0][(even >> 26) & 63] | t.sp[2][(even >> 18) & 63] | t.sp[4][(even >> 10) & 63] |
           t.sp[6][(even >> 2) & 63] | t.sp[1][(odd >> 26) & 63] | t.sp[3][(odd >> 18) & 63] |
           t.sp[5][(odd >> 10) & 63] | t.sp[7][(odd >> 2) & 63];
}

}  // namespace

DesKeySchedule DesMakeKey(const std::uint8_t key[8]) {
    const Tables& tables = GetTables();
    std::uint64_t key64 = 0;
    for (int i = 0; i < 8; ++i) key64 = (key64 << 8) | key[i];
    const std::uint64_t chosen = Permute(tables.choice1, key64);
    // The 56 chosen bits split into C, the upper 28, and D, the lower 28.
    std::uint32_t c = static_cast<std::uint32_t>(chosen >> 28) & 0x0fffffff;
    std::uint32_t d = static_cast<std::uint32_t>(chosen) & 0x0fffffff;
    DesKeySchedule schedule;
    for (int round = 0; round < 16; ++round) {
        const int r = kRotations[round];
        // Rotates within 28 bits: the bits pushed past bit 27 come back at the bottom, and the
        // mask clears what remains above.
        c = ((c << r) | (c >> (28 - r))) & 0x0fffffff;
        d = ((d << r) | (d >> (28 - r))) & 0x0fffffff;
        const std::uint64_t roundKey = Permute(tables.choice2, (static_cast<std::uint64_t>(c) << 28) | d);
        std::uint32_t even = 0;
        std::uint32_t odd = 0;
        for (int box = 0; box < 8; ++box) {
            // The 48-bit round key splits into eight six-bit groups, box 0 highest at shift 42 and
            // box 7 lowest at shift 0.
            const auto group = static_cast<std::uint32_t>(roundKey >> (42 - 6 * box)) & 63;
            // Boxes 0 and 1 go to shift 26, 2 and 3 to 18, 4 and 5 to 10, 6 and 7 to 2, with even
            // boxes in the first word and odd boxes in the second. Box 5, for example, goes to the
            // odd word at 26 − 16 = 10, where RoundFunction reads it.
            const int shift = 26 - 8 * (box / 2);
            (box % 2 == 0 ? even : odd) |= group << shift;
        }
        schedule.rounds[round] = {even, odd};
    }
    return schedule;
}

void DesBlock(const DesKeySchedule& schedule, int direction, std::uint8_t block[8]) {
    const Tables& tables = GetTables();
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | block[i];
    value = Permute(tables.initial, value);
    std::uint32_t left = static_cast<std::uint32_t>(value >> 32);
    std::uint32_t right = static_cast<std::uint32_t>(value);
    for (int round = 0; round < 16; ++round) {
        // Any direction other than kDesEncipher deciphers, and the reversed key order is the only
        // difference between the two directions.
        const auto& key = schedule.rounds[direction == kDesEncipher ? round : 15 - round];
        // The Feistel step: the new right half is the old left half XOR f(right, key), and the old
        // right half becomes the new left half.
        const std::uint32_t next = left ^ RoundFunction(tables, right, key);
        left = right;
        right = next;
    }
    // The halves go in swapped, right before left, which undoes the swap made by the last round
    // before the final permutation.
    value = Permute(tables.final, (static_cast<std::uint64_t>(right) << 32) | left);
    for (int i = 7; i >= 0; --i) {
        // Written back most significant byte first, the same order in which the block was read.
        block[i] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

}  // namespace lingchuan
