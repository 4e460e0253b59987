#include "runtime/caldrun/convert/utf8_conversion.h"

#include "contracts/cpu_features.h"
#include "runtime/caldrun/convert/source_decoder.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace caldrun::convert {
namespace {

// A step stores 16 bytes of ASCII or one 4-byte code at once, whatever it
// keeps of them; while this much room is left, no step checks its own.
constexpr int32_t kRoomOfAStep = 16;
// No store reaches further than this behind the count it leaves.
constexpr int32_t kMostWrittenPastCount = 16;

[[nodiscard]] const Utf8Code& CodeOf(uint16_t index) {
    return kRepertoireUtf8[WrittenIndex(index)];
}

// The repertoire opens with U+0000 to U+00FF, each its own index, so an
// ASCII byte stays itself in UTF-8 exactly when its index equals it.
[[nodiscard]] bool AsciiStaysItself(const uint16_t* indexes) {
    for (uint16_t byte = 0; byte < 0x80; ++byte)
        if (indexes[byte] != byte) return false;
    return true;
}

[[nodiscard]] bool AsciiStaysItself(SourceSet set) {
    static const bool kLatin1 = AsciiStaysItself(SingleByteIndexes(SourceSet::Latin1));
    static const bool kWindows31j = AsciiStaysItself(SingleByteIndexes(SourceSet::Windows31j));
    static const bool kMacintosh = AsciiStaysItself(SingleByteIndexes(SourceSet::Macintosh));
    switch (set) {
        case SourceSet::Latin1: return kLatin1;
        case SourceSet::Windows31j: return kWindows31j;
        case SourceSet::Macintosh: return kMacintosh;
    }
    return false;
}

// How many of the next 16 bytes are ASCII, all of which are copied to
// output (the bytes after them are written too, to be overwritten). Needs 16
// bytes of input and of room.
[[nodiscard]] int32_t CopyAscii(const uint8_t* input, uint8_t* output) {
#if defined(__SSE2__)
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(output), block);
    const unsigned high_bytes = static_cast<unsigned>(_mm_movemask_epi8(block));
    return high_bytes == 0 ? 16 : std::countr_zero(high_bytes);
#else
    int32_t ascii = 0;
    while (ascii < 16 && input[ascii] < 0x80) {
        output[ascii] = input[ascii];
        ++ascii;
    }
    return ascii;
#endif
}

#if defined(__SSE2__)
// Latin-1 is the set whose every byte is the code point of its own number:
// ASCII stays, every other byte becomes two, C2 or C3 and then the byte with
// its second-highest bit cleared. Where the processor has AVX2 that is done
// 32 bytes at a time: each byte is spread into such a pair, and a byte
// shuffle chosen by the pattern of high bytes keeps both bytes of a pair or
// only the second. The 32-byte values stay in registers: the Windows
// compiler cannot align a stack slot for one, so a spilled value would fault.
[[nodiscard]] bool Latin1IsItsOwnCodePoints() {
    for (int byte = 0; byte < 256; ++byte)
        if (kRepertoire[kLatin1Bytes[byte]] != byte) return false;
    return true;
}

[[nodiscard]] bool CanSpreadLatin1() {
    static const bool kCan = QmProcessorHasAvx2() && Latin1IsItsOwnCodePoints();
    return kCan;
}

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
    const PairsKept* kept[4] = {&kPairsKept[high & 0xFF], &kPairsKept[high >> 8 & 0xFF],
                                &kPairsKept[high >> 16 & 0xFF], &kPairsKept[high >> 24]};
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

// Converts 128 bytes at a time while 128 are left and the room for 256.
// Text tends to be all ASCII or mixed for long stretches, and over this many
// bytes the one test goes the same way most of the time.
[[gnu::target("avx2")]] void SpreadLatin1(const uint8_t* input, int32_t length, uint8_t* output, int32_t capacity,
                                          int32_t& position, int32_t& produced) {
    int32_t in = position;
    int32_t out = produced;
    for (; length - in >= 128 && capacity - out >= 256; in += 128) {
        __m256i blocks[4];
        for (int i = 0; i < 4; ++i) blocks[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(input + in + 32 * i));
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(blocks[0], blocks[1]), _mm256_or_si256(blocks[2], blocks[3]));
        if (_mm256_movemask_epi8(any) == 0) {
            for (int i = 0; i < 4; ++i)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(output + out + 32 * i), blocks[i]);
            out += 128;
            continue;
        }
        for (int i = 0; i < 4; ++i) out += Spread32(blocks[i], output + out);
    }
    position = in;
    produced = out;
}

#endif

template <SourceSet kSource>
[[nodiscard]] bool Convert(const uint8_t* input, int32_t length, uint8_t* output, int32_t capacity, int32_t& count) {
    const bool copy_ascii = AsciiStaysItself(kSource);
    int32_t position = 0;
    int32_t produced = 0;
#if defined(__SSE2__)
    if (kSource == SourceSet::Latin1 && CanSpreadLatin1())
        SpreadLatin1(input, length, output, capacity, position, produced);
#endif
    while (position < length && capacity - produced >= kRoomOfAStep) {
        if (copy_ascii && input[position] < 0x80 && length - position >= 16) {
            const int32_t ascii = CopyAscii(input + position, output + produced);
            position += ascii;
            produced += ascii;
            continue;
        }
        // Text that is not ASCII mostly goes on that way: decode until it ends.
        do {
            const Utf8Code& code = CodeOf(DecodeNext(kSource, input, length, position));
            std::memcpy(output + produced, &code, sizeof code);
            produced += code.length;
        } while (position < length && input[position] >= 0x80 && capacity - produced >= kRoomOfAStep);
    }
    // The last characters, each checked for room.
    while (position < length) {
        const Utf8Code& code = CodeOf(DecodeNext(kSource, input, length, position));
        if (code.length > capacity - produced) return false;
        std::memcpy(output + produced, code.bytes, code.length);
        produced += code.length;
    }
    // The whole moves left bytes behind the count.
    const int32_t written_past =
        capacity - produced < kMostWrittenPastCount ? capacity - produced : kMostWrittenPastCount;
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
