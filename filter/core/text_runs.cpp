// The characters of a text zone, run by run: control codes become carriage
// returns or spaces (contracts/text_run_bytes.h), and in Shift-JIS text a
// two-byte character is never cut in two, not even where a run ends between
// its bytes. The converter maps the runs of a single-byte set as it converts
// them; Shift-JIS runs are mapped here, where the starts of their characters
// are known.
#include <array>
#include <bit>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "contracts/cpu_features.h"
#include "contracts/result_codes.h"
#include "contracts/shift_jis.h"
#include "contracts/text_run_bytes.h"
#include "filter/core/input.h"
#include "filter/core/output.h"
#include "filter/core/text_zone.h"

namespace {

constexpr int32_t kRunEntrySize = 10;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLastControlCode = QM_TEXT_RUN_LAST_CONTROL;  // every code the map changes is at most this, or 0xD0
constexpr uint8_t kDash = QM_TEXT_RUN_DASH;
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

// Output byte for each text byte.
constexpr std::array<uint8_t, 256> kTextByteMap = [] {
    std::array<uint8_t, 256> map{};
    for (int byte = 0; byte < 256; ++byte) map[byte] = static_cast<uint8_t>(QM_TEXT_RUN_BYTE(byte));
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
[[nodiscard]] bool HasAvx2() {
    static const bool kHas = QmProcessorHasAvx2();
    return kHas;
}
#endif

// Of 64 bytes of Shift-JIS text, one bit a byte: the lead bytes, and the
// bytes the map changes.
struct DoubleByteMasks {
    uint64_t lead;
    uint64_t mapped;
};

#if defined(__SSE2__)
// 32 bytes at a time where the processor has AVX2. The 32-byte values stay
// in registers: the Windows compiler cannot align a stack slot for one.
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
    if (HasAvx2()) return WideDoubleByteMasksOf(bytes);
#endif
    DoubleByteMasks masks{0, MappedBytesOfBlock(bytes)};
    for (int32_t i = 0; i < kBlock; ++i) masks.lead |= uint64_t{IsLeadByte(bytes[i])} << i;
    return masks;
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

// Maps a Shift-JIS run's bytes where they stand: every byte gives one byte.
// A lead byte in the last place is left out: it belongs to the next run.
[[nodiscard]] MappedRun MapDoubleByteRun(uint8_t* bytes, int32_t count) {
    MappedRun mapped;
    mapped.ends_with_lead_byte = MapDoubleByteText(bytes, count);
    mapped.produced = mapped.ends_with_lead_byte ? count - 1 : count;
    // Only a zero maps to zero, so the mapped byte tells what the text held.
    if (mapped.produced > 0 && bytes[mapped.produced - 1] == 0x00) --mapped.produced;
    return mapped;
}

// A run of a single-byte set goes to the converter from where the input
// keeps it, and the converter maps it while it converts it.
[[nodiscard]] int WriteSingleByteRun(FilterContext* context, uint16_t length, CdrArray<uint8_t>& spare) {
    const uint8_t* bytes = nullptr;
    const int32_t got = ReadInPlace(context, length, spare, bytes);
    if (got < 0) return QM_ERR_NO_MEMORY;
    if (got < 1) return QM_ERR_CANT_READ;
    // Only a zero stands for a zero, so the last byte as it stands tells
    // whether the text ends in one.
    const int32_t produced = bytes[got - 1] == 0x00 ? got - 1 : got;
    if (produced > 0 && WriteText(context, bytes, 1, produced, TextBytes::SingleByteRun) != QM_OK) return QM_ERR_FORMAT;
    return QM_OK;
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

    // One piece for the whole zone, as large as its longest run: a Shift-JIS
    // run is read into it and mapped where it stands.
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

        if (!double_byte) {
            const int result = WriteSingleByteRun(context, run.length, piece);
            if (result != QM_OK) return result;
            total += run.length;
            continue;
        }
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
        const MappedRun mapped = MapDoubleByteRun(piece.data(), count);
        if (mapped.ends_with_lead_byte) {
            carrying = true;
            carried = piece[static_cast<uint32_t>(count) - 1];
        }
        if (mapped.produced > 0 && WriteText(context, piece.data(), 1, mapped.produced) != QM_OK) return QM_ERR_FORMAT;
    }
    const uint8_t end_of_zone = kCarriageReturn;
    return WriteText(context, &end_of_zone, 1, 1) != QM_OK ? QM_ERR_FORMAT : QM_OK;
}
