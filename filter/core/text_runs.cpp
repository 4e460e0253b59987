// The characters of a text zone, run by run: control codes become carriage
// returns or spaces, and in Shift-JIS text a two-byte character is never cut
// in two, not even where a run ends between its bytes.
#include <array>
#include <bit>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "contracts/cpu_features.h"
#include "contracts/result_codes.h"
#include "contracts/shift_jis.h"
#include "filter/core/input.h"
#include "filter/core/output.h"
#include "filter/core/text_zone.h"

namespace {

constexpr int32_t kRunEntrySize = 10;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLastControlCode = 0x0C;  // every code the map changes is at most this, or 0xD0
constexpr uint8_t kDash = 0xD0;
constexpr int32_t kBlock = 64;

struct Run {
    int32_t start;
    uint16_t length;
};

// A byte that keeps the byte after it in a run's piece: Windows-31J's lead
// bytes, and 0xFD to 0xFF as well. The code page leaves those three unused,
// and the filter has always kept them with their next byte, so a run is cut
// into pieces exactly as before; the converter then makes each of them one
// substitution.
[[nodiscard]] bool IsLeadByte(uint8_t byte) { return QmIsWindows31jLeadByte(byte) || byte > QM_SJIS_LAST_HIGH_LEAD; }

// Output byte for each text byte: paragraph, column and page breaks become
// carriage returns, tabs and field marks spaces.
constexpr std::array<uint8_t, 256> kTextByteMap = [] {
    std::array<uint8_t, 256> map{};
    for (int byte = 0; byte < 256; ++byte) map[byte] = static_cast<uint8_t>(byte);
    map[0x01] = map[0x0B] = map[0x0C] = kCarriageReturn;
    for (int byte = 0x02; byte <= 0x09; ++byte) map[byte] = ' ';
    map[kDash] = '-';
    return map;
}();

[[nodiscard]] bool IsMapped(uint8_t byte) { return byte <= kLastControlCode || byte == kDash; }

// Which of the 64 bytes at bytes the map changes, one bit each; most blocks
// of text have none and need no work at all.
[[nodiscard]] uint64_t MappedBytesOfBlock(const uint8_t* bytes) {
#if defined(__SSE2__)
    uint64_t mapped = 0;
    for (int32_t quarter = 0; quarter < 4; ++quarter) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * quarter));
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(kLastControlCode)), block);
        const __m128i dash = _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(kDash)));
        mapped |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_or_si128(control, dash)))} << (16 * quarter);
    }
    return mapped;
#else
    uint64_t mapped = 0;
    for (int32_t i = 0; i < kBlock; ++i)
        if (IsMapped(bytes[i])) mapped |= uint64_t{1} << i;
    return mapped;
#endif
}

void MapByte(uint8_t* bytes, int32_t position) { bytes[position] = kTextByteMap[bytes[position]]; }

// What is left of a run once it has been mapped.
struct MappedRun {
    int32_t produced = 0;
    bool ends_with_lead_byte = false;
};

#if defined(__SSE2__)
[[nodiscard]] bool CanMapWholeBlocks() {
    static const bool kCan = QmProcessorHasAvx2();
    return kCan;
}

// Text of a single-byte set has no second bytes to spare, so every byte is
// mapped, 32 at a time without a branch: text has a tab or a paragraph end
// every hundred bytes or so, too often for a test to be cheaper than the
// work. Gives how many bytes were mapped. The 32-byte values stay in
// registers: the Windows compiler cannot align a stack slot for one.
[[gnu::target("avx2")]] int32_t MapWholeBlocks(uint8_t* bytes, int32_t count) {
    // The codes the map changes are all below 0x10 but 0xD0; a shuffle
    // looks the low ones up by their low four bits.
    const __m256i low_map =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kTextByteMap.data())));
    int32_t position = 0;
    for (; count - position >= 32; position += 32) {
        auto* place = reinterpret_cast<__m256i*>(bytes + position);
        const __m256i block = _mm256_loadu_si256(place);
        const __m256i is_low = _mm256_cmpeq_epi8(_mm256_min_epu8(block, _mm256_set1_epi8(0x0F)), block);
        __m256i mapped = _mm256_blendv_epi8(block, _mm256_shuffle_epi8(low_map, block), is_low);
        mapped = _mm256_blendv_epi8(mapped, _mm256_set1_epi8('-'),
                                    _mm256_cmpeq_epi8(block, _mm256_set1_epi8(static_cast<char>(kDash))));
        _mm256_storeu_si256(place, mapped);
    }
    return position;
}
#endif

// Of 64 bytes of Shift-JIS text, one bit a byte: the lead bytes, and the
// bytes the map changes.
struct DoubleByteMasks {
    uint64_t lead;
    uint64_t mapped;
};

#if defined(__SSE2__)
// 32 bytes at a time where the processor has AVX2; the 32-byte values stay
// in registers, as above.
[[gnu::target("avx2")]] DoubleByteMasks WideDoubleByteMasksOf(const uint8_t* bytes) {
    DoubleByteMasks masks{};
    for (int32_t half = 0; half < 2; ++half) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * half));
        // As signed bytes the lead bytes are -127 to -97, and -32 to -1.
        const __m256i low = _mm256_and_si256(_mm256_cmpgt_epi8(block, _mm256_set1_epi8(-128)),
                                             _mm256_cmpgt_epi8(_mm256_set1_epi8(-96), block));
        const __m256i high = _mm256_and_si256(_mm256_cmpgt_epi8(block, _mm256_set1_epi8(-33)), block);
        const __m256i control = _mm256_cmpeq_epi8(_mm256_min_epu8(block, _mm256_set1_epi8(kLastControlCode)), block);
        const __m256i dash = _mm256_cmpeq_epi8(block, _mm256_set1_epi8(static_cast<char>(kDash)));
        const int shift = 32 * half;
        masks.lead |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(low, high)))} << shift;
        masks.mapped |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(control, dash)))} << shift;
    }
    return masks;
}
#endif

[[nodiscard]] DoubleByteMasks DoubleByteMasksOf(const uint8_t* bytes) {
#if defined(__SSE2__)
    if (CanMapWholeBlocks()) return WideDoubleByteMasksOf(bytes);
#endif
    DoubleByteMasks masks{0, MappedBytesOfBlock(bytes)};
    for (int32_t i = 0; i < kBlock; ++i) masks.lead |= uint64_t{IsLeadByte(bytes[i])} << i;
    return masks;
}

// Maps the bytes of a single-byte set where they stand.
void MapSingleByteText(uint8_t* bytes, int32_t count) {
    int32_t position = 0;
#if defined(__SSE2__)
    if (CanMapWholeBlocks()) position = MapWholeBlocks(bytes, count);
#endif
    for (; count - position >= kBlock; position += kBlock) {
        for (uint64_t mapped = MappedBytesOfBlock(bytes + position); mapped != 0; mapped &= mapped - 1)
            MapByte(bytes, position + std::countr_zero(mapped));
    }
    for (; position < count; ++position)
        if (IsMapped(bytes[position])) MapByte(bytes, position);
}

// Maps the bytes of Shift-JIS text where they stand, but for the second
// byte of each pair: a lead byte takes the byte after it, whatever that is.
// Japanese text has a byte the map would change (0xD0, say) as the second
// byte of a pair every few hundred bytes, so where the pairs start is found
// for a whole block at once. Gives whether the last byte is a lead byte that
// starts a pair, whose second byte is then in the next run.
[[nodiscard]] bool MapDoubleByteText(uint8_t* bytes, int32_t count) {
    bool at_second_byte = false;  // of the byte at position
    int32_t position = 0;
    for (; count - position >= kBlock; position += kBlock) {
        const DoubleByteMasks masks = DoubleByteMasksOf(bytes + position);
        const uint64_t pairs = QmSjisPairStarts(masks.lead & ~uint64_t{at_second_byte});
        const uint64_t second_bytes = pairs << 1 | uint64_t{at_second_byte};
        for (uint64_t mapped = masks.mapped & ~second_bytes; mapped != 0; mapped &= mapped - 1)
            MapByte(bytes, position + std::countr_zero(mapped));
        at_second_byte = (pairs >> (kBlock - 1)) != 0;
    }
    for (; position < count; ++position) {
        if (at_second_byte) {
            at_second_byte = false;
            continue;
        }
        MapByte(bytes, position);
        at_second_byte = IsLeadByte(bytes[position]);  // no mapped byte is one
    }
    return at_second_byte;
}

// Maps the run's bytes where they stand: every byte gives one byte. A lead
// byte in the last place is left out: it belongs to the next run.
[[nodiscard]] MappedRun MapRun(uint8_t* bytes, int32_t count, bool double_byte) {
    MappedRun mapped;
    if (double_byte) mapped.ends_with_lead_byte = MapDoubleByteText(bytes, count);
    else MapSingleByteText(bytes, count);
    mapped.produced = mapped.ends_with_lead_byte ? count - 1 : count;
    // Only a zero maps to zero, so the mapped byte tells what the text held.
    if (mapped.produced > 0 && bytes[mapped.produced - 1] == 0x00) --mapped.produced;
    return mapped;
}

}  // namespace

int WriteTextRuns(WorkBuffer& buffer, int32_t table_length, FilterContext* context) {
    if (table_length < kRunEntrySize) return QM_ERR_FORMAT;
    const int32_t run_count = table_length / kRunEntrySize;
    CdrArray<Run> runs;
    if (!runs.Allocate(static_cast<uint32_t>(run_count) + 1)) return QM_ERR_NO_MEMORY;
    for (int32_t i = 0; i < run_count; ++i) {
        const uint8_t* entry = buffer.data() + 4 + i * kRunEntrySize;
        runs[i] = {Read32(entry), Read16(entry + 4)};
    }

    // One piece for the whole zone, as large as its longest run: a run is
    // read into it and mapped where it stands.
    CdrArray<uint8_t> piece;
    const bool double_byte = SourceIsDoubleByte(context);
    int64_t total = 0;
    bool carrying = false;  // a lead byte that ended the previous run
    uint8_t carried = 0;
    for (int32_t i = 0; i < run_count; ++i) {
        const Run run = runs[i];
        if (run.start < total) return QM_ERR_FORMAT;
        uint8_t word[4];
        if (ReadBytes(context, word, 4) < 4 || Read32(word) != run.length || run.length == 0) return QM_ERR_FORMAT;

        const int32_t offset = carrying ? 1 : 0;
        if (!piece.Grow(static_cast<uint32_t>(offset) + run.length)) return QM_ERR_NO_MEMORY;
        // Only the bytes of this run count: a run cut short by the end of the
        // file must not bring back bytes of an earlier one.
        const int32_t got = ReadBytes(context, piece.data() + offset, run.length);
        if (got < 1) return QM_ERR_CANT_READ;
        total += run.length;
        if (carrying) piece[0] = carried;
        carrying = false;

        const int32_t count = offset + got;
        const MappedRun mapped = MapRun(piece.data(), count, double_byte);
        if (mapped.ends_with_lead_byte) {
            carrying = true;
            carried = piece[static_cast<uint32_t>(count) - 1];
        }
        if (mapped.produced > 0 && WriteText(context, piece.data(), 1, mapped.produced) != QM_OK) return QM_ERR_FORMAT;
    }
    const uint8_t end_of_zone = kCarriageReturn;
    return WriteText(context, &end_of_zone, 1, 1) != QM_OK ? QM_ERR_FORMAT : QM_OK;
}
