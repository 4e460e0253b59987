#include "runtime/caldrun/convert/utf8_conversion.h"

#include "contracts/cpu_features.h"
#include "contracts/shift_jis.h"
#include "runtime/caldrun/convert/source_decoder.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace caldrun::convert {
namespace {

// A block of a single-byte set: its ASCII is copied as a whole, and only
// its other bytes are looked up, one by one.
constexpr int32_t kShortBlock = 32;
// A block of Shift-JIS: where each of its characters starts is found for
// the whole block at once.
constexpr int32_t kLongBlock = 64;
// What a block may need at most: three bytes for each of its bytes, and
// the stores may reach a whole block further.
constexpr int32_t kRoomOfShortBlock = 3 * kShortBlock + kShortBlock;
// Where there is room, the blocks stop with at most this much input left,
// which a copy with this many zeros after it takes through the blocks.
constexpr int32_t kMostLeftByBlocks = 2 * kShortBlock;
constexpr int32_t kPadding = kLongBlock + 1;
static_assert(kMostLeftByBlocks >= kLongBlock);
// No store of a block reaches further than this behind the count it leaves.
constexpr int32_t kMostWrittenPastCount = kShortBlock;

// The repertoire opens with U+0000 to U+00FF, each its own index, so an
// ASCII byte stays itself in UTF-8 exactly when its index equals it.
[[nodiscard]] bool AsciiStaysItself(const uint16_t* indexes) {
    for (uint16_t byte = 0; byte < 0x80; ++byte)
        if (indexes[byte] != byte) return false;
    return true;
}

[[nodiscard]] const Utf8Code& CodeOf(uint16_t index) { return kRepertoireUtf8[WrittenIndex(index)]; }

// Which of the bytes are 0x80 or above, one bit each.
[[nodiscard]] uint32_t HighBytesOf32(const uint8_t* bytes) {
#if defined(__SSE2__)
    const auto half = [bytes](int at) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        return static_cast<uint32_t>(_mm_movemask_epi8(block));
    };
    return half(0) | half(16) << 16;
#else
    uint32_t high = 0;
    for (int32_t i = 0; i < 32; ++i) high |= uint32_t{bytes[i] >= 0x80} << i;
    return high;
#endif
}

// A single-byte set's tables: every byte's UTF-8, and for the vector path
// the Latin-1 byte of each high byte's character.
struct SingleByteTables {
    bool ascii_stays;  // so that ASCII may be copied as it stands
    std::array<Utf8Code, 256> codes;
    // Whether the high bytes are their own code points, as in Latin-1;
    // otherwise the Latin-1 byte of each, kNoLatin1 where the character is
    // none, as rows of 16 for a byte shuffle, each row given as the bits
    // that differ from the row before (TranslateToLatin1).
    bool high_bytes_are_latin1;
    std::array<std::array<uint8_t, 16>, 8> latin1_rows;
};
constexpr uint8_t kNoLatin1 = 0;  // no high byte's Latin-1 byte

template <SourceSet kSource>
[[nodiscard]] const SingleByteTables& TablesOf() {
    static const SingleByteTables kTables = [] {
        const uint16_t* indexes = SingleByteIndexes(kSource);
        SingleByteTables tables{};
        tables.ascii_stays = AsciiStaysItself(indexes);
        tables.high_bytes_are_latin1 = true;
        std::array<uint8_t, 128> latin1{};
        for (int byte = 0; byte < 256; ++byte) {
            tables.codes[byte] = CodeOf(indexes[byte]);
            if (byte < 0x80) continue;
            const uint16_t code_point = kRepertoire[WrittenIndex(indexes[byte])];
            latin1[byte - 0x80] =
                code_point >= 0x80 && code_point <= 0xFF ? static_cast<uint8_t>(code_point) : kNoLatin1;
            if (code_point != byte) tables.high_bytes_are_latin1 = false;
        }
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 16; ++column)
                tables.latin1_rows[row][column] =
                    static_cast<uint8_t>(latin1[16 * row + column] ^ (row > 0 ? latin1[16 * (row - 1) + column] : 0));
        return tables;
    }();
    return kTables;
}

// The bytes of a block of a single-byte set that are no ASCII, looked up
// where they stand; the ASCII between them goes through as a whole. Gives
// how many bytes the block became. Needs a block of input after it.
[[gnu::always_inline]] inline int32_t ConvertSingleByteBlock(const uint8_t* block, const SingleByteTables& tables,
                                                             uint8_t* output) {
    int32_t out = 0;
    int32_t from = 0;
    for (uint32_t high = HighBytesOf32(block); high != 0; high &= high - 1) {
        const int32_t at = std::countr_zero(high);
        std::memcpy(output + out, block + from, kShortBlock);  // the ASCII before it, and more
        out += at - from;
        const Utf8Code& code = tables.codes[block[at]];
        std::memcpy(output + out, &code, sizeof code);
        out += code.length;
        from = at + 1;
    }
    std::memcpy(output + out, block + from, kShortBlock);
    return out + kShortBlock - from;
}

#if defined(__SSE2__)
// Latin-1 is the set whose every byte is the code point of its own number:
// ASCII stays, every other byte becomes two, C2 or C3 and then the byte with
// its second-highest bit cleared. Where the processor has AVX2 that is done
// 32 bytes at a time: each byte is spread into such a pair, and a byte
// shuffle chosen by the pattern of high bytes keeps both bytes of a pair or
// only the second. Mac Roman's letters lie below U+0100 as well, so its
// blocks are first translated into Latin-1, and only a block with another
// character (a curly quote, a dash) is looked up byte by byte. The 32-byte
// values stay in registers: the Windows compiler cannot align a stack slot
// for one, so a spilled value would fault.
// For each pattern of high bytes among 8: which bytes of the 8 pairs stay,
// and in the last place how many (at most 16, so never one of the kept).
struct PairsKept {
    std::array<uint8_t, 16> bytes;
    int32_t count;
};
constexpr std::array<PairsKept, 256> kPairsKept = [] {
    std::array<PairsKept, 256> kept{};
    for (int pattern = 0; pattern < 256; ++pattern) {
        kept[pattern].bytes.fill(0x80);  // a shuffle gives 0 there
        int place = 0;
        for (int byte = 0; byte < 8; ++byte) {
            if (pattern >> byte & 1) kept[pattern].bytes[place++] = static_cast<uint8_t>(2 * byte);
            kept[pattern].bytes[place++] = static_cast<uint8_t>(2 * byte + 1);
        }
        kept[pattern].count = place;
    }
    return kept;
}();

// 32 bytes of Latin-1 into at most 64 of UTF-8, stored at output (all 64
// places may be written); gives how many count. The shuffle works within
// each 16-byte half, so the pairs of bytes 0-7 and 16-23 are kept by one,
// those of 8-15 and 24-31 by the other.
[[gnu::target("avx2")]] inline int32_t Spread32(__m256i bytes, uint8_t* output) {
    const unsigned high = static_cast<unsigned>(_mm256_movemask_epi8(bytes));
    const __m256i is_high = _mm256_cmpgt_epi8(_mm256_setzero_si256(), bytes);
    // C3 from 0xC0 on (signed, above -65), else C2; only high bytes keep it.
    const __m256i leads =
        _mm256_sub_epi8(_mm256_set1_epi8(static_cast<char>(0xC2)), _mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(-65)));
    const __m256i seconds = _mm256_andnot_si256(_mm256_and_si256(is_high, _mm256_set1_epi8(0x40)), bytes);
    const PairsKept* kept[4] = {&kPairsKept[high & 0xFF], &kPairsKept[high >> 8 & 0xFF], &kPairsKept[high >> 16 & 0xFF],
                                &kPairsKept[high >> 24]};
    const auto load = [&](int eighth) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept[eighth]->bytes.data()));
    };
    const __m256i first_eighths =
        _mm256_shuffle_epi8(_mm256_unpacklo_epi8(leads, seconds), _mm256_set_m128i(load(2), load(0)));
    const __m256i second_eighths =
        _mm256_shuffle_epi8(_mm256_unpackhi_epi8(leads, seconds), _mm256_set_m128i(load(3), load(1)));
    int32_t count = 0;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(output), _mm256_castsi256_si128(first_eighths));
    count += kept[0]->count;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(output + count), _mm256_castsi256_si128(second_eighths));
    count += kept[1]->count;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(output + count), _mm256_extracti128_si256(first_eighths, 1));
    count += kept[2]->count;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(output + count), _mm256_extracti128_si256(second_eighths, 1));
    return count + kept[3]->count;
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Load32(const uint8_t* bytes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

// A shuffle looks up 16 bytes; a byte 16 below the row it looks at reads
// as negative, and the shuffle gives 0 for it. So looking the byte up in
// every row, each time 16 lower, and joining what the rows give with an
// exclusive or leaves the rows up to its own, which the rows' form undoes.
// Sets kNoLatin1 where a high byte's character is none of Latin-1's.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i TranslateToLatin1(__m256i bytes,
                                                                             const SingleByteTables& tables) {
    __m256i place = _mm256_and_si256(bytes, _mm256_set1_epi8(0x7F));
    __m256i latin1 = _mm256_setzero_si256();
    for (int row = 0; row < 8; ++row) {
        const __m256i table = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(tables.latin1_rows[row].data())));
        latin1 = _mm256_xor_si256(latin1, _mm256_shuffle_epi8(table, place));
        place = _mm256_sub_epi8(place, _mm256_set1_epi8(16));
    }
    return _mm256_blendv_epi8(bytes, latin1, bytes);  // the high bytes only
}

// Converts 128 bytes at a time while 128 and a block after them are left,
// and the room for 4 blocks. Text tends to be all ASCII or mixed for long
// stretches, and over this many bytes the one test goes the same way most
// of the time.
[[gnu::target("avx2")]] void SpreadSingleBytes(const SingleByteTables& tables, const uint8_t* input, int32_t length,
                                               uint8_t* output, int32_t capacity, int32_t& position,
                                               int32_t& produced) {
    int32_t in = position;
    int32_t out = produced;
    for (; length - in >= 4 * kShortBlock + kShortBlock && capacity - out >= 4 * kRoomOfShortBlock;
         in += 4 * kShortBlock) {
        const uint8_t* group = input + in;
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(Load32(group), Load32(group + kShortBlock)),
                            _mm256_or_si256(Load32(group + 2 * kShortBlock), Load32(group + 3 * kShortBlock)));
        if (_mm256_movemask_epi8(any) == 0) {
            std::memcpy(output + out, group, 4 * kShortBlock);
            out += 4 * kShortBlock;
            continue;
        }
        for (int block = 0; block < 4; ++block) {
            __m256i bytes = Load32(group + kShortBlock * block);
            if (!tables.high_bytes_are_latin1) {
                const __m256i latin1 = TranslateToLatin1(bytes, tables);
                const __m256i none = _mm256_and_si256(_mm256_cmpeq_epi8(latin1, _mm256_setzero_si256()), bytes);
                if (_mm256_movemask_epi8(none) != 0) {
                    out += ConvertSingleByteBlock(group + kShortBlock * block, tables, output + out);
                    continue;
                }
                bytes = latin1;
            }
            out += Spread32(bytes, output + out);
        }
    }
    position = in;
    produced = out;
}

[[nodiscard]] bool CanSpread() {
    static const bool kCan = QmProcessorHasAvx2();
    return kCan;
}
#endif

// Western text has an accented letter every few dozen bytes: a block's
// ASCII goes through as a whole, and each other byte is looked up where it
// stands, or where the processor has AVX2, spread as above. Needs a block of
// input after the last, since the copies read a block on from where they
// start.
template <SourceSet kSource>
void ConvertSingleByteBlocks(const uint8_t* input, int32_t length, uint8_t* output, int32_t capacity, int32_t& position,
                             int32_t& produced) {
    const SingleByteTables& tables = TablesOf<kSource>();
    if (!tables.ascii_stays) return;
    int32_t in = position;
    int32_t out = produced;
#if defined(__SSE2__)
    if (CanSpread()) SpreadSingleBytes(tables, input, length, output, capacity, in, out);
#endif
    for (; length - in >= 2 * kShortBlock && capacity - out >= kRoomOfShortBlock; in += kShortBlock)
        out += ConvertSingleByteBlock(input + in, tables, output + out);
    position = in;
    produced = out;
}

// Shift-JIS in blocks. Japanese text switches between ASCII, half-width
// kana and two-byte characters every few bytes, so testing each byte for
// its kind mispredicts often; instead every block gets masks of its lead
// bytes and of the bytes that can follow one, from which the starts of its
// characters follow without a test per byte (QmSjisPairStarts). The
// characters of a stretch of blocks are listed by their first byte and the
// byte after it, and then each is one look-up in a table that gives a pair
// for a lead byte and its trail byte and a single byte's own character
// whatever follows it; a block of ASCII is copied as it stands.

// The first byte and the one after it as one number, the first above: the
// index of the pair table, which thus lies in rows of first bytes, so that
// the characters of a row, such as the hiragana, share the cache's lines.
[[gnu::always_inline]] inline uint16_t TwoBytesAt(const uint8_t* bytes) {
    uint16_t two_bytes;
    std::memcpy(&two_bytes, bytes, sizeof two_bytes);
    if constexpr (std::endian::native == std::endian::little)
        two_bytes = static_cast<uint16_t>(two_bytes << 8 | two_bytes >> 8);
    return two_bytes;
}

struct Windows31jCodes {
    bool usable;                    // ASCII stays itself, so that an ASCII block may be copied
    bool lead_bytes_known;          // the lead bytes are those WideMasksOf tests for
    std::array<uint8_t, 256> kind;  // kLeadKind, kTrailKind
    alignas(64) std::array<Utf8Code, 256 * 256> by_two_bytes;
};
constexpr uint8_t kLeadKind = 1;
constexpr uint8_t kTrailKind = 2;

[[nodiscard]] bool IsLeadByte(uint8_t byte) { return kWindows31jBytes[byte] == kLeadByte; }

// The lead bytes of Windows-31J, for the vector test.
[[nodiscard]] constexpr bool InLeadRanges(int byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

[[nodiscard]] const Windows31jCodes& CodesOfWindows31j() {
    static const Windows31jCodes* const kCodes = [] {
        static Windows31jCodes codes{};
        codes.usable = AsciiStaysItself(kWindows31jBytes);
        codes.lead_bytes_known = true;
        for (int first = 0; first < 256; ++first) {
            const auto byte = static_cast<uint8_t>(first);
            codes.kind[first] =
                static_cast<uint8_t>((IsLeadByte(byte) ? kLeadKind : 0) | (CanTrail(byte) ? kTrailKind : 0));
            if (IsLeadByte(byte) != InLeadRanges(first)) codes.lead_bytes_known = false;
            for (int second = 0; second < 256; ++second) {
                // Decoding the two bytes as the general converter does gives
                // the first character, whatever it takes of them.
                const uint8_t bytes[2] = {byte, static_cast<uint8_t>(second)};
                int32_t position = 0;
                codes.by_two_bytes[TwoBytesAt(bytes)] = CodeOf(DecodeNext(SourceSet::Windows31j, bytes, 2, position));
            }
        }
        return &codes;
    }();
    return *kCodes;
}

// The bytes of a block with a bit each.
struct BlockMasks {
    uint64_t high;      // 0x80 or above
    uint64_t can_pair;  // lead bytes before a byte that can be a trail byte

    bool operator==(const BlockMasks&) const = default;
};

// Needs one byte after the block.
[[nodiscard]] BlockMasks PortableMasksOf(const uint8_t* block, const Windows31jCodes& codes) {
    BlockMasks masks{};
    for (int32_t i = 0; i < kLongBlock; ++i) {
        masks.high |= uint64_t{block[i] >= 0x80} << i;
        const bool can_pair = (codes.kind[block[i]] & kLeadKind) != 0 && (codes.kind[block[i + 1]] & kTrailKind) != 0;
        masks.can_pair |= uint64_t{can_pair} << i;
    }
    return masks;
}

#if defined(__SSE2__)
// The same 32 bytes at a time, for the processors that have AVX2. Its
// 32-byte values are never passed to a call: the Windows compiler cannot
// align a stack slot for one.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i InRange(__m256i bytes, int low, int high) {
    const __m256i offset = _mm256_sub_epi8(bytes, _mm256_set1_epi8(static_cast<char>(low)));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(offset, _mm256_set1_epi8(static_cast<char>(high - low))), offset);
}

[[gnu::target("avx2")]] void WideMasksOf(const uint8_t* blocks, int32_t count, BlockMasks* masks) {
    for (int32_t block = 0; block < count; ++block) {
        BlockMasks& mask = masks[block];
        mask = {};
        for (int half = 0; half < 2; ++half) {
            const int shift = 32 * half;
            const uint8_t* at = blocks + kLongBlock * block + shift;
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
            const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
            // Flipping 0x20 moves 0x81-0x9F to 0xA1-0xBF, just below where it
            // moves 0xE0-0xFC: one range to test.
            const __m256i lead = InRange(_mm256_xor_si256(bytes, _mm256_set1_epi8(0x20)), 0xA1, 0xDC);
            const __m256i trail = _mm256_andnot_si256(_mm256_cmpeq_epi8(next, _mm256_set1_epi8(0x7F)),
                                                      InRange(next, kFirstTrailByte, kLastTrailByte));
            const __m256i can_pair = _mm256_and_si256(lead, trail);
            mask.high |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(bytes))} << shift;
            mask.can_pair |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(can_pair))} << shift;
        }
    }
}
#endif

// The masks of count blocks in a row. Needs one byte after the last.
template <bool kWide>
void MasksOf(const uint8_t* blocks, int32_t count, BlockMasks* masks, const Windows31jCodes& codes) {
#if defined(__SSE2__)
    if constexpr (kWide) {
        WideMasksOf(blocks, count, masks);
        for (int32_t block = 0; block < count; ++block)
            assert(masks[block] == PortableMasksOf(blocks + kLongBlock * block, codes));
        return;
    }
#endif
    for (int32_t block = 0; block < count; ++block) masks[block] = PortableMasksOf(blocks + kLongBlock * block, codes);
}

// Writes the listed characters, each given by its two bytes (TwoBytesAt),
// and gives the place after them. A code is taken as one word: read through
// the table, its length would be read again after the store, which might
// have changed it.
[[gnu::always_inline]] inline uint8_t* PutCharacters(const Windows31jCodes& codes, const uint16_t* characters,
                                                     int32_t count, uint8_t* place) {
    // A few characters a turn: one a turn, the loop's own work would count.
#pragma GCC unroll 4
    for (int32_t i = 0; i < count; ++i) {
        uint32_t code;
        std::memcpy(&code, &codes.by_two_bytes[characters[i]], sizeof code);
        std::memcpy(place, &code, sizeof code);
        place += std::endian::native == std::endian::little ? code >> 24 : code & 0xFF;
    }
    return place;
}

// Adds the characters that start at the block's starts to the list; gives
// its new count.
[[gnu::always_inline]] inline int32_t ListCharacters(const uint8_t* block, uint64_t starts, uint16_t* list,
                                                     int32_t count) {
    for (; starts != 0; starts &= starts - 1) list[count++] = TwoBytesAt(block + std::countr_zero(starts));
    return count;
}

#if defined(__SSE2__)
// The same eight places at a time where the processor has AVX2, whatever
// the starts are, so that nothing waits on a guess: the two bytes at each
// of the eight places, as TwoBytesAt gives them, and a byte shuffle chosen
// by the starts among them keeps those that start a character. For each
// pattern of starts: which bytes of the eight pairs stay, and how many
// characters.
struct StartsKept {
    alignas(16) std::array<uint8_t, 16> bytes;
    int32_t count;
};
constexpr std::array<StartsKept, 256> kStartsKept = [] {
    std::array<StartsKept, 256> all{};
    for (int pattern = 0; pattern < 256; ++pattern) {
        all[pattern].bytes.fill(0x80);
        for (int place = 0; place < 8; ++place) {
            if ((pattern >> place & 1) == 0) continue;
            all[pattern].bytes[2 * all[pattern].count] = static_cast<uint8_t>(2 * place);
            all[pattern].bytes[2 * all[pattern].count + 1] = static_cast<uint8_t>(2 * place + 1);
            ++all[pattern].count;
        }
    }
    return all;
}();

// The list has room for eight more than the block's characters. Needs one
// byte after the block.
[[gnu::target("avx2")]] int32_t WideListCharacters(const uint8_t* block, uint64_t starts, uint16_t* list,
                                                   int32_t count) {
    for (int32_t at = 0; at < kLongBlock; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at + 1));
        // Each byte above the one after it, in 16-bit numbers.
        const __m128i eighths[2] = {_mm_unpacklo_epi8(next, bytes), _mm_unpackhi_epi8(next, bytes)};
        for (int32_t eighth = 0; eighth < 2; ++eighth) {
            const StartsKept& kept = kStartsKept[starts >> (at + 8 * eighth) & 0xFF];
            const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(kept.bytes.data()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(list + count), _mm_shuffle_epi8(eighths[eighth], shuffle));
            count += kept.count;
        }
    }
    return count;
}
#endif

template <bool kWide>
[[gnu::always_inline]] inline int32_t ListCharactersOf(const uint8_t* block, uint64_t starts, uint16_t* list,
                                                       int32_t count) {
#if defined(__SSE2__)
    if constexpr (kWide) return WideListCharacters(block, starts, list, count);
#endif
    return ListCharacters(block, starts, list, count);
}

// So many blocks at a time: their characters are looked up in one loop,
// which guesses its end wrong once for them all.
constexpr int32_t kSpanBlocks = 16;

// Needs one byte after the last block. Compiled twice, see below.
template <bool kWide>
[[gnu::always_inline]] inline void ConvertWindows31jBlocksWith(const Windows31jCodes& codes, const uint8_t* input,
                                                               int32_t length, uint8_t* output, int32_t capacity,
                                                               int32_t& position, int32_t& produced) {
    int32_t in = position;
    int32_t out = produced;
    bool in_pair = false;  // the next block's first byte ends a pair that starts before it
    uint16_t characters[kSpanBlocks * kLongBlock + 8];
    for (;;) {
        // Each byte becomes at most three, and a store reaches a block further.
        const int32_t blocks =
            std::min({kSpanBlocks, (length - in - 1) / kLongBlock, (capacity - out - kLongBlock) / (3 * kLongBlock)});
        if (blocks <= 0) break;
        const uint8_t* span = input + in;
        BlockMasks masks[kSpanBlocks];
        MasksOf<kWide>(span, blocks, masks, codes);
        uint8_t* place = output + out;
        int32_t count = 0;
        for (int32_t block = 0; block < blocks; ++block) {
            const int32_t at = kLongBlock * block;
            if (masks[block].high == 0 && !in_pair) {
                place = PutCharacters(codes, characters, count, place);
                count = 0;
                std::memcpy(place, span + at, kLongBlock);
                place += kLongBlock;
                continue;
            }
            const uint64_t pairs = QmSjisPairStarts(masks[block].can_pair & ~uint64_t{in_pair});
            count = ListCharactersOf<kWide>(span + at, ~(pairs << 1 | uint64_t{in_pair}), characters, count);
            in_pair = (pairs >> (kLongBlock - 1)) != 0;
        }
        out = static_cast<int32_t>(PutCharacters(codes, characters, count, place) - output);
        in += kLongBlock * blocks;
    }
    // A pair that starts in the last place was written whole.
    position = in + static_cast<int32_t>(in_pair);
    produced = out;
}

void ConvertWindows31jBlocksPlain(const Windows31jCodes& codes, const uint8_t* input, int32_t length, uint8_t* output,
                                  int32_t capacity, int32_t& position, int32_t& produced) {
    ConvertWindows31jBlocksWith<false>(codes, input, length, output, capacity, position, produced);
}

#if defined(__SSE2__)
// Where the processor has AVX2: its masks and lists, the rest as above.
void ConvertWindows31jBlocksWide(const Windows31jCodes& codes, const uint8_t* input, int32_t length, uint8_t* output,
                                 int32_t capacity, int32_t& position, int32_t& produced) {
    ConvertWindows31jBlocksWith<true>(codes, input, length, output, capacity, position, produced);
}
#endif

void ConvertWindows31jBlocks(const uint8_t* input, int32_t length, uint8_t* output, int32_t capacity, int32_t& position,
                             int32_t& produced) {
    const Windows31jCodes& codes = CodesOfWindows31j();
    if (!codes.usable) return;
#if defined(__SSE2__)
    static const bool kWide = codes.lead_bytes_known && QmProcessorHasAvx2();
    if (kWide) return ConvertWindows31jBlocksWide(codes, input, length, output, capacity, position, produced);
#endif
    ConvertWindows31jBlocksPlain(codes, input, length, output, capacity, position, produced);
}

template <SourceSet kSource>
void ConvertBlocks(const uint8_t* input, int32_t length, uint8_t* output, int32_t capacity, int32_t& position,
                   int32_t& produced) {
    if constexpr (kSource == SourceSet::Windows31j)
        ConvertWindows31jBlocks(input, length, output, capacity, position, produced);
    else ConvertSingleByteBlocks<kSource>(input, length, output, capacity, position, produced);
}

template <SourceSet kSource>
[[nodiscard]] bool Convert(const uint8_t* input, int32_t length, uint8_t* output, int32_t capacity, int32_t& count) {
    int32_t position = 0;
    int32_t produced = 0;
    ConvertBlocks<kSource>(input, length, output, capacity, position, produced);
    // The blocks leave up to a block or two, too few for the bytes a block
    // reads after its own. Those go the same way from a copy with zeros after
    // them; a zero becomes a zero, so what the zeros gave is taken off again.
    // A piece runs to a few kilobytes, so this is a good part of the work.
    const int32_t rest = length - position;
    int32_t written_past = kMostWrittenPastCount;
    if (rest > 0 && rest <= kMostLeftByBlocks) {
        uint8_t padded[kMostLeftByBlocks + kPadding] = {};
        std::memcpy(padded, input + position, static_cast<size_t>(rest));
        int32_t in = 0;
        int32_t out = produced;
        ConvertBlocks<kSource>(padded, rest + kPadding, output, capacity, in, out);
        if (in >= rest) {  // else the room ran short: the checked way below writes it again
            position = length;
            produced = out - (in - rest);
            written_past += in - rest;
        }
    }
    // The last characters, each checked for room.
    while (position < length) {
        const Utf8Code& code = CodeOf(DecodeNext(kSource, input, length, position));
        if (code.length > capacity - produced) return false;
        std::memcpy(output + produced, code.bytes, code.length);
        produced += code.length;
    }
    // The whole moves left bytes behind the count.
    if (written_past > capacity - produced) written_past = capacity - produced;
    std::memset(output + produced, 0, static_cast<size_t>(written_past));
    count = produced;
    return true;
}

}  // namespace

bool ConvertToUtf8(SourceSet source, const uint8_t* input, int32_t length, uint8_t* output, int32_t capacity,
                   int32_t& count) {
    switch (source) {
        case SourceSet::Latin1: return Convert<SourceSet::Latin1>(input, length, output, capacity, count);
        case SourceSet::Windows31j: return Convert<SourceSet::Windows31j>(input, length, output, capacity, count);
        case SourceSet::Macintosh: return Convert<SourceSet::Macintosh>(input, length, output, capacity, count);
    }
    return false;
}

}  // namespace caldrun::convert
