#include "runtime/caldrun/convert/utf8_conversion.h"

#include "contracts/cpu_features.h"
#include "contracts/shift_jis.h"
#include "contracts/text_run_bytes.h"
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
// the whole block at once. A single-byte set's blocks are as long where the
// processor compresses them (CompressSingleBytes).
constexpr int32_t kLongBlock = 64;
// What a block may need at most: three bytes for each of its bytes, and
// the stores may reach a whole block further.
constexpr int32_t kRoomOfShortBlock = 3 * kShortBlock + kShortBlock;
constexpr int32_t kRoomOfLongBlock = 3 * kLongBlock + kLongBlock;
// Where there is room, the blocks stop with at most this much input left,
// which a copy with this many zeros after it takes through the blocks.
constexpr int32_t kMostLeftByBlocks = 2 * kShortBlock;
constexpr int32_t kPadding = kLongBlock + 1;
static_assert(kMostLeftByBlocks >= kLongBlock);
// No store of a block reaches further than this behind the count it leaves:
// a whole 64-byte store of which only a quarter counts.
constexpr int32_t kMostWrittenPastCount = 3 * kLongBlock / 4;

// The repertoire opens with U+0000 to U+00FF, each its own index, so an
// ASCII byte stays itself in UTF-8 exactly when its index equals it.
[[nodiscard]] bool AsciiStaysItself(const uint16_t* indexes) {
    for (uint16_t byte = 0; byte < 0x80; ++byte)
        if (indexes[byte] != byte) return false;
    return true;
}

[[nodiscard]] const Utf8Code& CodeOf(uint16_t index) { return kRepertoireUtf8[WrittenIndex(index)]; }

// Which of the 32 bytes of a single-byte set cannot go through as they
// stand: those of 0x80 or above, and in a text run the control codes its map
// changes (the zero and the line feed, which it leaves, come with them: one
// test takes them all, and looking them up gives them back).
template <bool kTextRun>
[[nodiscard]] uint32_t BytesToLookUpOf32(const uint8_t* bytes) {
#if defined(__SSE2__)
    const auto half = [bytes](int at) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        __m128i marked = block;  // by their highest bits
        if constexpr (kTextRun) {
            const __m128i last_control = _mm_set1_epi8(QM_TEXT_RUN_LAST_CONTROL);
            marked = _mm_or_si128(marked, _mm_cmpeq_epi8(_mm_min_epu8(block, last_control), block));
        }
        return static_cast<uint32_t>(_mm_movemask_epi8(marked));
    };
    return half(0) | half(16) << 16;
#else
    uint32_t marked = 0;
    for (int32_t i = 0; i < 32; ++i)
        marked |= uint32_t{bytes[i] >= 0x80 || (kTextRun && bytes[i] <= QM_TEXT_RUN_LAST_CONTROL)} << i;
    return marked;
#endif
}

// A single-byte set's tables: every byte's UTF-8 (in a text run, the UTF-8
// of what it stands for), and for the vector path the Latin-1 byte of each
// high byte's character.
struct SingleByteTables {
    bool ascii_stays;  // so that ASCII may be copied as it stands
    std::array<Utf8Code, 256> codes;
    // The Latin-1 byte of each high byte, kNoLatin1 where the character is
    // none, as rows of 16 for a byte shuffle, each row given as the bits that
    // differ from the row before (TranslateToLatin1). Latin-1 itself needs
    // none: its high bytes are their own code points.
    std::array<std::array<uint8_t, 16>, 8> latin1_rows;
    // The bytes of each high byte's UTF-8, first, second and third, zero
    // where it has none, for the permutes of CompressSingleBytes.
    std::array<std::array<uint8_t, 128>, 3> utf8_planes;
    bool has_three_byte_characters;  // among the high bytes' characters
};
constexpr uint8_t kNoLatin1 = 0;  // no high byte's Latin-1 byte

template <SourceSet kSource, bool kTextRun>
[[nodiscard]] const SingleByteTables& TablesOf() {
    static const SingleByteTables kTables = [] {
        const uint16_t* indexes = SingleByteIndexes(kSource);
        SingleByteTables tables{};
        tables.ascii_stays = AsciiStaysItself(indexes);
        std::array<uint8_t, 128> latin1{};
        for (int byte = 0; byte < 256; ++byte) {
            tables.codes[byte] = CodeOf(indexes[kTextRun ? QM_TEXT_RUN_BYTE(byte) : byte]);
            if (byte < 0x80) continue;
            // The vector path maps a text run's bytes before it looks them
            // up, so these are the set's own.
            const uint16_t code_point = kRepertoire[WrittenIndex(indexes[byte])];
            assert(kSource != SourceSet::Latin1 || code_point == byte);
            const Utf8Code& code = CodeOf(indexes[byte]);
            for (int k = 0; k < code.length; ++k) tables.utf8_planes[k][byte - 0x80] = code.bytes[k];
            if (code.length == 3) tables.has_three_byte_characters = true;
            latin1[byte - 0x80] =
                code_point >= 0x80 && code_point <= 0xFF ? static_cast<uint8_t>(code_point) : kNoLatin1;
        }
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 16; ++column)
                tables.latin1_rows[row][column] =
                    static_cast<uint8_t>(latin1[16 * row + column] ^ (row > 0 ? latin1[16 * (row - 1) + column] : 0));
        return tables;
    }();
    return kTables;
}

// The bytes of a block of a single-byte set that cannot go through as they
// stand, looked up where they stand; the bytes between them go through as a
// whole. Gives how many bytes the block became. Needs a block of input after
// it.
template <bool kTextRun>
[[gnu::always_inline]] inline int32_t ConvertSingleByteBlock(const uint8_t* block, const SingleByteTables& tables,
                                                             uint8_t* output) {
    int32_t out = 0;
    int32_t from = 0;
    for (uint32_t marked = BytesToLookUpOf32<kTextRun>(block); marked != 0; marked &= marked - 1) {
        const int32_t at = std::countr_zero(marked);
        std::memcpy(output + out, block + from, kShortBlock);  // the bytes before it, and more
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
// character (a curly quote, a dash) is looked up byte by byte. A text run's
// bytes are mapped to what they stand for on the way, in the same registers.
// The 32-byte values stay in registers: the Windows compiler cannot align a
// stack slot for one, so a spilled value would fault.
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

// What the codes below 0x10 stand for in a text run, for a byte shuffle,
// which looks up each 16-byte lane in its own copy.
constexpr std::array<uint8_t, 64> kTextRunLowBytes = [] {
    std::array<uint8_t, 64> low{};
    for (int place = 0; place < 64; ++place) low[place] = static_cast<uint8_t>(QM_TEXT_RUN_BYTE(place % 16));
    return low;
}();

// 32 bytes of a text run as what they stand for: the codes below 0x10 by a
// shuffle, the dash by a comparison.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i MapTextRun32(__m256i bytes) {
    const __m256i low_map = Load32(kTextRunLowBytes.data());
    const __m256i is_low = _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, _mm256_set1_epi8(0x0F)), bytes);
    const __m256i mapped = _mm256_blendv_epi8(bytes, _mm256_shuffle_epi8(low_map, bytes), is_low);
    const __m256i is_dash = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(QM_TEXT_RUN_DASH)));
    return _mm256_blendv_epi8(mapped, _mm256_set1_epi8('-'), is_dash);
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

// One block of 32 bytes at block, left bytes of input from there on: spread
// when its characters all lie in Latin-1, else looked up byte by byte, which
// reads a block further. False, with nothing converted, when there is no
// block further.
template <SourceSet kSource, bool kTextRun>
[[gnu::target("avx2"), gnu::always_inline]] inline bool SpreadBlock(const SingleByteTables& tables,
                                                                    const uint8_t* block, int32_t left, uint8_t* output,
                                                                    int32_t& out) {
    __m256i bytes = Load32(block);
    if constexpr (kTextRun) bytes = MapTextRun32(bytes);
    if constexpr (kSource != SourceSet::Latin1) {
        const __m256i latin1 = TranslateToLatin1(bytes, tables);
        const __m256i none = _mm256_and_si256(_mm256_cmpeq_epi8(latin1, _mm256_setzero_si256()), bytes);
        if (_mm256_movemask_epi8(none) != 0) {
            if (left < 2 * kShortBlock) return false;
            out += ConvertSingleByteBlock<kTextRun>(block, tables, output + out);
            return true;
        }
        bytes = latin1;
    }
    out += Spread32(bytes, output + out);
    return true;
}

// Converts 128 bytes at a time while 128 are left and the room for 4
// blocks, then a block at a time. Text tends to be all ASCII or mixed for
// long stretches, and over this many bytes the one test goes the same way
// most of the time.
template <SourceSet kSource, bool kTextRun>
[[gnu::target("avx2")]] void SpreadSingleBytes(const SingleByteTables& tables, const uint8_t* input, int32_t length,
                                               uint8_t* output, int32_t capacity, int32_t& position,
                                               int32_t& produced) {
    int32_t in = position;
    int32_t out = produced;
    bool spreading = true;
    for (; spreading && length - in >= 4 * kShortBlock && capacity - out >= 4 * kRoomOfShortBlock;) {
        const uint8_t* group = input + in;
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(Load32(group), Load32(group + kShortBlock)),
                            _mm256_or_si256(Load32(group + 2 * kShortBlock), Load32(group + 3 * kShortBlock)));
        if (_mm256_movemask_epi8(any) == 0) {
            if constexpr (kTextRun) {
                for (int block = 0; block < 4; ++block)
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(output + out + kShortBlock * block),
                                        MapTextRun32(Load32(group + kShortBlock * block)));
            } else {
                std::memcpy(output + out, group, 4 * kShortBlock);
            }
            in += 4 * kShortBlock;
            out += 4 * kShortBlock;
            continue;
        }
        for (int block = 0; spreading && block < 4; ++block) {
            spreading = SpreadBlock<kSource, kTextRun>(tables, input + in, length - in, output, out);
            if (spreading) in += kShortBlock;
        }
    }
    for (; spreading && length - in >= kShortBlock && capacity - out >= kRoomOfShortBlock;) {
        spreading = SpreadBlock<kSource, kTextRun>(tables, input + in, length - in, output, out);
        if (spreading) in += kShortBlock;
    }
    position = in;
    produced = out;
}

[[nodiscard]] bool CanSpread() {
    static const bool kCan = QmProcessorHasAvx2();
    return kCan;
}

// Where the processor has AVX-512's byte permutes and compressions, 64 bytes
// at a time, for any single-byte set and whatever length its characters
// take in UTF-8: three permutes look up the first, second and third byte of
// every high byte's character at once, and a compression keeps of each
// character the bytes it has. Western text has no character of three bytes
// in most blocks, so those blocks keep pairs rather than fours. Each store
// is a whole one, cheaper than one masked to the bytes kept. The 64-byte
// values stay in registers, as the 32-byte ones above.
#define QM_BYTES_TARGET "avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi2"

// For the pairs of half h (characters 32h to 32h + 31): byte 2j + k is byte
// k of character 32h + j, taken from the first (k 0) or second (k 1) bytes.
// For the fours of quarter q: byte 4j + k is byte k of character 16q + j,
// the third bytes put in by a second permute that reads the index modulo 64.
struct CompressIndexes {
    std::array<std::array<uint8_t, 64>, 2> pairs;
    std::array<std::array<uint8_t, 64>, 4> fours;
};
constexpr CompressIndexes kCompressIndexes = [] {
    CompressIndexes indexes{};
    for (int half = 0; half < 2; ++half)
        for (int j = 0; j < 32; ++j)
            for (int k = 0; k < 2; ++k) indexes.pairs[half][2 * j + k] = static_cast<uint8_t>(64 * k + 32 * half + j);
    for (int quarter = 0; quarter < 4; ++quarter)
        for (int j = 0; j < 16; ++j)
            for (int k = 0; k < 4; ++k)
                indexes.fours[quarter][4 * j + k] = static_cast<uint8_t>(64 * (k & 1) + 16 * quarter + j);
    return indexes;
}();
constexpr uint64_t kFirstOfPairs = 0x5555555555555555u;
constexpr uint64_t kSecondOfPairs = 0xAAAAAAAAAAAAAAAAu;
constexpr uint64_t kFirstOfFours = 0x1111111111111111u;
constexpr uint64_t kSecondOfFours = 0x2222222222222222u;
constexpr uint64_t kThirdOfFours = 0x4444444444444444u;

[[gnu::target(QM_BYTES_TARGET), gnu::always_inline]] inline __m512i Load64(const uint8_t* bytes) {
    return _mm512_loadu_si512(bytes);
}

// Keeps the bytes of values that keep marks and stores them at output, with
// 64 bytes of room; gives how many.
[[gnu::target(QM_BYTES_TARGET), gnu::always_inline]] inline int32_t StoreKept(__m512i values, uint64_t keep,
                                                                              uint8_t* output) {
    const auto count = static_cast<int32_t>(std::popcount(keep));
    _mm512_storeu_si512(output, _mm512_maskz_compress_epi8(keep, values));
    return count;
}

// 64 bytes of a text run as what they stand for.
[[gnu::target(QM_BYTES_TARGET), gnu::always_inline]] inline __m512i MapTextRun64(__m512i bytes) {
    const __m512i low_map = Load64(kTextRunLowBytes.data());
    const __mmask64 is_low = _mm512_cmplt_epu8_mask(bytes, _mm512_set1_epi8(0x10));
    const __m512i mapped = _mm512_mask_shuffle_epi8(bytes, is_low, low_map, bytes);
    const __mmask64 is_dash = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(QM_TEXT_RUN_DASH)));
    return _mm512_mask_mov_epi8(mapped, is_dash, _mm512_set1_epi8('-'));
}

// Byte k of the UTF-8 of each high byte; zero for the others.
[[gnu::target(QM_BYTES_TARGET), gnu::always_inline]] inline __m512i LookUpPlane(const SingleByteTables& tables, int k,
                                                                                __mmask64 high, __m512i bytes) {
    const uint8_t* plane = tables.utf8_planes[k].data();
    return _mm512_maskz_permutex2var_epi8(high, Load64(plane), bytes, Load64(plane + 64));
}

template <bool kTextRun>
[[gnu::target(QM_BYTES_TARGET), gnu::always_inline]] inline __m512i LoadRun64(const uint8_t* block) {
    const __m512i bytes = Load64(block);
    if constexpr (kTextRun) return MapTextRun64(bytes);
    return bytes;
}

// The bytes whose character takes three bytes in UTF-8.
[[gnu::target(QM_BYTES_TARGET), gnu::always_inline]] inline uint64_t ThreeByteCharacters(const SingleByteTables& tables,
                                                                                         __m512i bytes) {
    const __m512i third = LookUpPlane(tables, 2, _mm512_movepi8_mask(bytes), bytes);
    return _mm512_test_epi8_mask(third, third);
}

// How a block's characters are kept: in pairs when none of them takes three
// bytes, else in fours.
enum class Keeping { Pairs, Fours };

// 64 bytes into at most 192 of UTF-8 at output, with room for 64 more;
// gives how many.
template <Keeping kKeeping>
[[gnu::target(QM_BYTES_TARGET), gnu::always_inline]] inline int32_t Compress64(const SingleByteTables& tables,
                                                                               __m512i bytes, uint8_t* output) {
    const __mmask64 high = _mm512_movepi8_mask(bytes);
    const __m512i first = _mm512_mask_mov_epi8(bytes, high, LookUpPlane(tables, 0, high, bytes));
    const __m512i second = LookUpPlane(tables, 1, high, bytes);
    // A byte of UTF-8 after the first is never zero.
    const uint64_t two = _mm512_test_epi8_mask(second, second);
    int32_t count = 0;
    if constexpr (kKeeping == Keeping::Pairs) {
        for (int half = 0; half < 2; ++half) {
            const __m512i pairs = _mm512_permutex2var_epi8(first, Load64(kCompressIndexes.pairs[half].data()), second);
            const uint64_t keep = kFirstOfPairs | _pdep_u64(two >> (32 * half), kSecondOfPairs);
            count += StoreKept(pairs, keep, output + count);
        }
    } else {
        const __m512i third = LookUpPlane(tables, 2, high, bytes);
        const uint64_t three = _mm512_test_epi8_mask(third, third);
        for (int quarter = 0; quarter < 4; ++quarter) {
            const __m512i index = Load64(kCompressIndexes.fours[quarter].data());
            const __m512i fours = _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(first, index, second),
                                                               kThirdOfFours, index, third);
            const uint64_t keep = kFirstOfFours | _pdep_u64(two >> (16 * quarter), kSecondOfFours) |
                                  _pdep_u64(three >> (16 * quarter), kThirdOfFours);
            count += StoreKept(fours, keep, output + count);
        }
    }
    return count;
}

// Groups of 4 blocks while there are, then single blocks. A group that is
// all ASCII goes through as it stands, and a group without a character of
// three bytes is kept in pairs: text tends to stay one way or the other for
// long stretches, so over a group these tests go the same way most of the
// time, where over a block they would not.
template <bool kTextRun>
[[gnu::target(QM_BYTES_TARGET)]] void CompressSingleBytes(const SingleByteTables& tables, const uint8_t* input,
                                                          int32_t length, uint8_t* output, int32_t capacity,
                                                          int32_t& position, int32_t& produced) {
    int32_t in = position;
    int32_t out = produced;
    for (; length - in >= 4 * kLongBlock && capacity - out >= 4 * kRoomOfLongBlock; in += 4 * kLongBlock) {
        const uint8_t* group = input + in;
        // The map leaves ASCII as ASCII.
        const __m512i any =
            _mm512_or_si512(_mm512_or_si512(Load64(group), Load64(group + kLongBlock)),
                            _mm512_or_si512(Load64(group + 2 * kLongBlock), Load64(group + 3 * kLongBlock)));
        if (_mm512_movepi8_mask(any) == 0) {
            for (int block = 0; block < 4; ++block)
                _mm512_storeu_si512(output + out + kLongBlock * block, LoadRun64<kTextRun>(group + kLongBlock * block));
            out += 4 * kLongBlock;
            continue;
        }
        uint64_t three = 0;
        if (tables.has_three_byte_characters) {
            for (int block = 0; block < 4; ++block)
                three |= ThreeByteCharacters(tables, LoadRun64<kTextRun>(group + kLongBlock * block));
        }
        for (int block = 0; block < 4; ++block) {
            const __m512i bytes = LoadRun64<kTextRun>(group + kLongBlock * block);
            out += three == 0 ? Compress64<Keeping::Pairs>(tables, bytes, output + out)
                              : Compress64<Keeping::Fours>(tables, bytes, output + out);
        }
    }
    for (; length - in >= kLongBlock && capacity - out >= kRoomOfLongBlock; in += kLongBlock) {
        const __m512i bytes = LoadRun64<kTextRun>(input + in);
        out += ThreeByteCharacters(tables, bytes) == 0 ? Compress64<Keeping::Pairs>(tables, bytes, output + out)
                                                       : Compress64<Keeping::Fours>(tables, bytes, output + out);
    }
    position = in;
    produced = out;
}

[[nodiscard]] bool CanCompress() {
    static const bool kCan = QmProcessorHasAvx512Bytes();
    return kCan;
}
#endif

// Western text has an accented letter every few dozen bytes: a block's
// ASCII goes through as a whole, and each other byte is looked up where it
// stands, or where the processor has AVX2, spread as above. Without AVX2 the
// blocks need a block of input after the last, since the copies read a
// block on from where they start.
template <SourceSet kSource, bool kTextRun>
void ConvertSingleByteBlocks(const uint8_t* input, int32_t length, uint8_t* output, int32_t capacity, int32_t& position,
                             int32_t& produced) {
    const SingleByteTables& tables = TablesOf<kSource, kTextRun>();
    if (!tables.ascii_stays) return;
    int32_t in = position;
    int32_t out = produced;
#if defined(__SSE2__)
    if (CanCompress()) CompressSingleBytes<kTextRun>(tables, input, length, output, capacity, in, out);
    if (CanSpread()) SpreadSingleBytes<kSource, kTextRun>(tables, input, length, output, capacity, in, out);
#endif
    for (; length - in >= 2 * kShortBlock && capacity - out >= kRoomOfShortBlock; in += kShortBlock)
        out += ConvertSingleByteBlock<kTextRun>(input + in, tables, output + out);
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
    // Of a text run only: the bytes that keep the byte after them in the run
    // (QmIsTextRunLeadByte), and the control codes and dashes its map changes
    // (the line feed, which it leaves, comes with them).
    uint64_t run_leads;
    uint64_t run_mapped;

    bool operator==(const BlockMasks&) const = default;
};

[[nodiscard]] bool IsRunMapped(uint8_t byte) {
    return (byte >= 0x01 && byte <= QM_TEXT_RUN_LAST_CONTROL) || byte == QM_TEXT_RUN_DASH;
}

// Needs one byte after the block.
template <bool kTextRun>
[[nodiscard]] BlockMasks PortableMasksOf(const uint8_t* block, const Windows31jCodes& codes) {
    BlockMasks masks{};
    for (int32_t i = 0; i < kLongBlock; ++i) {
        masks.high |= uint64_t{block[i] >= 0x80} << i;
        const bool can_pair = (codes.kind[block[i]] & kLeadKind) != 0 && (codes.kind[block[i + 1]] & kTrailKind) != 0;
        masks.can_pair |= uint64_t{can_pair} << i;
        if constexpr (kTextRun) {
            masks.run_leads |= uint64_t{QmIsTextRunLeadByte(block[i]) != 0} << i;
            masks.run_mapped |= uint64_t{IsRunMapped(block[i])} << i;
        }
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

template <bool kTextRun>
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
            const __m256i flipped = _mm256_xor_si256(bytes, _mm256_set1_epi8(0x20));
            const __m256i lead = InRange(flipped, 0xA1, 0xDC);
            const __m256i trail = _mm256_andnot_si256(_mm256_cmpeq_epi8(next, _mm256_set1_epi8(0x7F)),
                                                      InRange(next, kFirstTrailByte, kLastTrailByte));
            const __m256i can_pair = _mm256_and_si256(lead, trail);
            mask.high |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(bytes))} << shift;
            mask.can_pair |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(can_pair))} << shift;
            if constexpr (kTextRun) {
                // 0xFD-0xFF move to just above the lead bytes.
                const __m256i run_lead = InRange(flipped, 0xA1, 0xDF);
                const __m256i mapped =
                    _mm256_or_si256(InRange(bytes, 0x01, QM_TEXT_RUN_LAST_CONTROL),
                                    _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(QM_TEXT_RUN_DASH))));
                mask.run_leads |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(run_lead))} << shift;
                mask.run_mapped |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(mapped))} << shift;
            }
        }
    }
}

// The same 64 bytes at a time where the processor has AVX-512's byte
// compares, whose masks need no moving.
[[gnu::target(QM_BYTES_TARGET), gnu::always_inline]] inline __mmask64 InRange64(__m512i bytes, int low, int high) {
    return _mm512_cmple_epu8_mask(_mm512_sub_epi8(bytes, _mm512_set1_epi8(static_cast<char>(low))),
                                  _mm512_set1_epi8(static_cast<char>(high - low)));
}

template <bool kTextRun>
[[gnu::target(QM_BYTES_TARGET)]] void CompareMasksOf(const uint8_t* blocks, int32_t count, BlockMasks* masks) {
    for (int32_t block = 0; block < count; ++block) {
        const uint8_t* at = blocks + kLongBlock * block;
        const __m512i bytes = _mm512_loadu_si512(at);
        const __m512i next = _mm512_loadu_si512(at + 1);
        // As in WideMasksOf.
        const __m512i flipped = _mm512_xor_si512(bytes, _mm512_set1_epi8(0x20));
        const __mmask64 trail =
            InRange64(next, kFirstTrailByte, kLastTrailByte) & _mm512_cmpneq_epi8_mask(next, _mm512_set1_epi8(0x7F));
        BlockMasks& mask = masks[block];
        mask = {};
        mask.high = _mm512_movepi8_mask(bytes);
        mask.can_pair = InRange64(flipped, 0xA1, 0xDC) & trail;
        if constexpr (kTextRun) {
            mask.run_leads = InRange64(flipped, 0xA1, 0xDF);
            mask.run_mapped = InRange64(bytes, 0x01, QM_TEXT_RUN_LAST_CONTROL) |
                              _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(QM_TEXT_RUN_DASH)));
        }
    }
}
#endif

// Which vectors the blocks of Shift-JIS are looked at with.
enum class Vectors { None, Avx2, Avx512 };

// The masks of count blocks in a row. Needs one byte after the last.
template <Vectors kVectors, bool kTextRun>
void MasksOf(const uint8_t* blocks, int32_t count, BlockMasks* masks, const Windows31jCodes& codes) {
#if defined(__SSE2__)
    if constexpr (kVectors != Vectors::None) {
        if constexpr (kVectors == Vectors::Avx2) WideMasksOf<kTextRun>(blocks, count, masks);
        else CompareMasksOf<kTextRun>(blocks, count, masks);
        for (int32_t block = 0; block < count; ++block)
            assert(masks[block] == PortableMasksOf<kTextRun>(blocks + kLongBlock * block, codes));
        return;
    }
#endif
    for (int32_t block = 0; block < count; ++block)
        masks[block] = PortableMasksOf<kTextRun>(blocks + kLongBlock * block, codes);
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

// Where the processor has AVX-512's byte permutes and compressions: the two
// bytes at each of the 64 places, as TwoBytesAt gives them, 32 to a vector,
// of which a compression keeps those that start a character. The list has
// room for 32 more than the block's characters.
struct TwoByteIndexes {
    std::array<std::array<uint8_t, 64>, 2> halves;  // from the block, and from the block a byte on (64 on)
};
constexpr TwoByteIndexes kTwoByteIndexes = [] {
    TwoByteIndexes indexes{};
    for (int half = 0; half < 2; ++half) {
        for (int place = 0; place < 32; ++place) {
            indexes.halves[half][2 * place] = static_cast<uint8_t>(64 + 32 * half + place);  // the byte after, low
            indexes.halves[half][2 * place + 1] = static_cast<uint8_t>(32 * half + place);
        }
    }
    return indexes;
}();

[[gnu::target(QM_BYTES_TARGET)]] int32_t CompressListCharacters(const uint8_t* block, uint64_t starts, uint16_t* list,
                                                                int32_t count) {
    static_assert(std::endian::native == std::endian::little);
    const __m512i bytes = _mm512_loadu_si512(block);
    const __m512i next = _mm512_loadu_si512(block + 1);
    for (int half = 0; half < 2; ++half) {
        const __m512i index = _mm512_loadu_si512(kTwoByteIndexes.halves[half].data());
        const auto kept = static_cast<__mmask32>(starts >> (32 * half));
        _mm512_storeu_si512(list + count,
                            _mm512_maskz_compress_epi16(kept, _mm512_permutex2var_epi8(bytes, index, next)));
        count += std::popcount(static_cast<uint32_t>(kept));
    }
    return count;
}
#endif

template <Vectors kVectors>
[[gnu::always_inline]] inline int32_t ListCharactersOf(const uint8_t* block, uint64_t starts, uint16_t* list,
                                                       int32_t count) {
#if defined(__SSE2__)
    if constexpr (kVectors == Vectors::Avx2) return WideListCharacters(block, starts, list, count);
    if constexpr (kVectors == Vectors::Avx512) return CompressListCharacters(block, starts, list, count);
#endif
    return ListCharacters(block, starts, list, count);
}

// So many blocks at a time: their characters are looked up in one loop,
// which guesses its end wrong once for them all.
constexpr int32_t kSpanBlocks = 16;
constexpr int32_t kSpanBytes = kSpanBlocks * kLongBlock;

// Where the code page's pairs start in each of a row of blocks; in_pair
// tells whether the first block's first byte ends a pair that starts before
// it, and is left telling that of the byte after the blocks.
void PairStartsOf(const BlockMasks* masks, int32_t blocks, bool& in_pair, uint64_t* pairs) {
    for (int32_t block = 0; block < blocks; ++block) {
        pairs[block] = QmSjisPairStarts(masks[block].can_pair & ~uint64_t{in_pair});
        in_pair = (pairs[block] >> (kLongBlock - 1)) != 0;
    }
}

// Of a text run's span of blocks, with their masks and pairs: which of its
// bytes the run's map changes, leaving out the second bytes of the run's own
// pairs. Those are the code page's pairs wherever a block's lead bytes all
// have a trail byte after them, as they have in Japanese text but for a
// damaged character or a trail byte in the lead bytes' range before ASCII;
// elsewhere they are found as the code page's are (QmSjisPairStarts).
// in_pair is the code page's state before the span, at_second_byte the
// run's, left for the byte after the span. Most spans have no byte to
// change and are converted where they stand; a span that has one is copied,
// with its bytes changed, into copy, with the byte after it, which tells
// whether the span's last byte starts a pair. Gives whether it was.
[[nodiscard]] bool CopyChangedRunSpan(const uint8_t* span, int32_t blocks, const BlockMasks* masks,
                                      const uint64_t* pairs, bool in_pair, bool& at_second_byte, uint8_t* copy) {
    uint64_t changed[kSpanBlocks];
    uint64_t any = 0;
    for (int32_t block = 0; block < blocks; ++block) {
        // A branch, not a choice of values: the usual way then waits on
        // nothing of the block before.
        uint64_t run_pairs = pairs[block];
        if (masks[block].run_leads != masks[block].can_pair || at_second_byte != in_pair) [[unlikely]]
            run_pairs = QmSjisPairStarts(masks[block].run_leads & ~uint64_t{at_second_byte});
        changed[block] = masks[block].run_mapped & ~(run_pairs << 1 | uint64_t{at_second_byte});
        any |= changed[block];
        at_second_byte = (run_pairs >> (kLongBlock - 1)) != 0;
        in_pair = (pairs[block] >> (kLongBlock - 1)) != 0;
    }
    const int32_t size = kLongBlock * blocks;
    const bool next_changes = !at_second_byte && IsRunMapped(span[size]);
    if (any == 0 && !next_changes) return false;
    std::memcpy(copy, span, static_cast<size_t>(size) + 1);
    for (int32_t block = 0; block < blocks; ++block) {
        for (uint64_t bits = changed[block]; bits != 0; bits &= bits - 1) {
            const int32_t at = kLongBlock * block + std::countr_zero(bits);
            copy[at] = static_cast<uint8_t>(QM_TEXT_RUN_BYTE(copy[at]));
        }
    }
    if (next_changes) copy[size] = static_cast<uint8_t>(QM_TEXT_RUN_BYTE(copy[size]));
    return true;
}

// Needs one byte after the last block. Compiled twice, see below. A text
// run's at_second_byte tells whether its byte at position is the second byte
// of one of its pairs, and is left telling that of the byte at the position
// it gives.
template <Vectors kVectors, bool kTextRun>
[[gnu::always_inline]] inline void ConvertWindows31jBlocksWith(const Windows31jCodes& codes, const uint8_t* input,
                                                               int32_t length, uint8_t* output, int32_t capacity,
                                                               int32_t& position, int32_t& produced,
                                                               bool& at_second_byte) {
    int32_t in = position;
    int32_t out = produced;
    bool in_pair = false;  // the next block's first byte ends a pair that starts before it
    uint16_t characters[kSpanBytes + 32];
    uint8_t changed_span[kTextRun ? kSpanBytes + 1 : 1];
    for (;;) {
        // Each byte becomes at most three, and a store reaches a block further.
        const int32_t blocks =
            std::min({kSpanBlocks, (length - in - 1) / kLongBlock, (capacity - out - kLongBlock) / (3 * kLongBlock)});
        if (blocks <= 0) break;
        const uint8_t* span = input + in;
        BlockMasks masks[kSpanBlocks];
        uint64_t pairs[kSpanBlocks];
        MasksOf<kVectors, kTextRun>(span, blocks, masks, codes);
        const bool span_in_pair = in_pair;
        PairStartsOf(masks, blocks, in_pair, pairs);
        if constexpr (kTextRun) {
            if (CopyChangedRunSpan(span, blocks, masks, pairs, span_in_pair, at_second_byte, changed_span)) {
                span = changed_span;
                MasksOf<kVectors, false>(span, blocks, masks, codes);
                in_pair = span_in_pair;
                PairStartsOf(masks, blocks, in_pair, pairs);
            }
        }
        uint8_t* place = output + out;
        int32_t count = 0;
        for (int32_t block = 0; block < blocks; ++block) {
            const int32_t at = kLongBlock * block;
            const bool block_in_pair = block > 0 ? (pairs[block - 1] >> (kLongBlock - 1)) != 0 : span_in_pair;
            if (masks[block].high == 0 && !block_in_pair) {
                place = PutCharacters(codes, characters, count, place);
                count = 0;
                std::memcpy(place, span + at, kLongBlock);
                place += kLongBlock;
                continue;
            }
            count = ListCharactersOf<kVectors>(span + at, ~(pairs[block] << 1 | uint64_t{block_in_pair}), characters,
                                               count);
        }
        out = static_cast<int32_t>(PutCharacters(codes, characters, count, place) - output);
        in += kLongBlock * blocks;
    }
    // A pair that starts in the last place was written whole.
    if constexpr (kTextRun) {
        if (in_pair) at_second_byte = !at_second_byte && QmIsTextRunLeadByte(input[in]);
    }
    position = in + static_cast<int32_t>(in_pair);
    produced = out;
}

// Compiled once for each kind of vectors, as a function of its own.
template <Vectors kVectors, bool kTextRun>
void ConvertWindows31jBlocksOf(const Windows31jCodes& codes, const uint8_t* input, int32_t length, uint8_t* output,
                               int32_t capacity, int32_t& position, int32_t& produced, bool& at_second_byte) {
    ConvertWindows31jBlocksWith<kVectors, kTextRun>(codes, input, length, output, capacity, position, produced,
                                                    at_second_byte);
}

template <bool kTextRun>
void ConvertWindows31jBlocks(const uint8_t* input, int32_t length, uint8_t* output, int32_t capacity, int32_t& position,
                             int32_t& produced, bool& at_second_byte) {
    const Windows31jCodes& codes = CodesOfWindows31j();
    if (!codes.usable) return;
#if defined(__SSE2__)
    static const Vectors kVectors = !codes.lead_bytes_known ? Vectors::None
                                    : CanCompress()         ? Vectors::Avx512
                                    : QmProcessorHasAvx2()  ? Vectors::Avx2
                                                            : Vectors::None;
    if (kVectors == Vectors::Avx512)
        return ConvertWindows31jBlocksOf<Vectors::Avx512, kTextRun>(codes, input, length, output, capacity, position,
                                                                    produced, at_second_byte);
    if (kVectors == Vectors::Avx2)
        return ConvertWindows31jBlocksOf<Vectors::Avx2, kTextRun>(codes, input, length, output, capacity, position,
                                                                  produced, at_second_byte);
#endif
    ConvertWindows31jBlocksOf<Vectors::None, kTextRun>(codes, input, length, output, capacity, position, produced,
                                                       at_second_byte);
}

// kTextRun: the input is a text run (CdrLoadTextRun); at_second_byte as for
// ConvertWindows31jBlocksWith.
template <SourceSet kSource, bool kTextRun>
void ConvertBlocks(const uint8_t* input, int32_t length, uint8_t* output, int32_t capacity, int32_t& position,
                   int32_t& produced, bool& at_second_byte) {
    if constexpr (kSource == SourceSet::Windows31j)
        ConvertWindows31jBlocks<kTextRun>(input, length, output, capacity, position, produced, at_second_byte);
    else ConvertSingleByteBlocks<kSource, kTextRun>(input, length, output, capacity, position, produced);
}

template <SourceSet kSource, bool kTextRun = false>
[[nodiscard]] bool Convert(const uint8_t* input, int32_t length, uint8_t* output, int32_t capacity, int32_t& count) {
    int32_t position = 0;
    int32_t produced = 0;
    bool at_second_byte = false;  // of a Shift-JIS run's byte at position
    ConvertBlocks<kSource, kTextRun>(input, length, output, capacity, position, produced, at_second_byte);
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
        bool padded_at_second_byte = at_second_byte;
        ConvertBlocks<kSource, kTextRun>(padded, rest + kPadding, output, capacity, in, out, padded_at_second_byte);
        if (in >= rest) {  // else the room ran short: the checked way below writes it again
            position = length;
            produced = out - (in - rest);
            written_past += in - rest;
        }
    }
    // The last characters, each checked for room.
    TextRunDecoder decoder(kSource, at_second_byte);
    while (position < length) {
        const Utf8Code& code =
            CodeOf(kTextRun ? decoder.Next(input, length, position) : DecodeNext(kSource, input, length, position));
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

bool ConvertTextRunToUtf8(SourceSet source, const uint8_t* input, int32_t length, uint8_t* output, int32_t capacity,
                          int32_t& count) {
    switch (source) {
        case SourceSet::Latin1: return Convert<SourceSet::Latin1, true>(input, length, output, capacity, count);
        case SourceSet::Macintosh: return Convert<SourceSet::Macintosh, true>(input, length, output, capacity, count);
        case SourceSet::Windows31j: return Convert<SourceSet::Windows31j, true>(input, length, output, capacity, count);
    }
    return false;
}

}  // namespace caldrun::convert
