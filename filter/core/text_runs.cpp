// The characters of a text zone, run by run: control codes become carriage
// returns or spaces, and in Shift-JIS text a two-byte character is never cut
// in two, not even where a run ends between its bytes.
#include <array>

#include "contracts/result_codes.h"
#include "filter/core/input.h"
#include "filter/core/output.h"
#include "filter/core/text_zone.h"

namespace {

constexpr int32_t kRunEntrySize = 10;
constexpr uint8_t kCarriageReturn = 0x0D;

struct Run {
    int32_t start;
    uint16_t length;
};

[[nodiscard]] bool IsLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0; }

// Output byte for each text byte: paragraph, column and page breaks become
// carriage returns, tabs and field marks spaces.
constexpr std::array<uint8_t, 256> kTextByteMap = [] {
    std::array<uint8_t, 256> map{};
    for (int byte = 0; byte < 256; ++byte) map[byte] = static_cast<uint8_t>(byte);
    map[0x01] = map[0x0B] = map[0x0C] = kCarriageReturn;
    for (int byte = 0x02; byte <= 0x09; ++byte) map[byte] = ' ';
    map[0xD0] = '-';
    return map;
}();

// What is left of a run once it has been mapped.
struct MappedRun {
    int32_t produced = 0;
    bool ends_with_lead_byte = false;
};

[[nodiscard]] MappedRun MapRun(const uint8_t* bytes, int32_t count, bool double_byte, uint8_t* piece) {
    MappedRun mapped;
    int32_t consumed = 0;
    while (consumed < count) {
        const uint8_t byte = bytes[consumed];
        if (double_byte && IsLeadByte(byte)) {
            if (consumed + 1 == count) {
                mapped.ends_with_lead_byte = true;
                break;
            }
            piece[mapped.produced++] = byte;
            piece[mapped.produced++] = bytes[consumed + 1];
            consumed += 2;
        } else {
            piece[mapped.produced++] = kTextByteMap[byte];
            consumed += 1;
        }
    }
    if (consumed > 0 && mapped.produced > 0 && bytes[consumed - 1] == 0x00) --mapped.produced;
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

    const bool double_byte = SourceIsDoubleByte(context);
    int64_t total = 0;
    bool carrying = false;  // a lead byte that ended the previous run
    uint8_t carried = 0;
    for (int32_t i = 0; i < run_count; ++i) {
        const Run run = runs[i];
        if (run.start < total) return QM_ERR_FORMAT;
        uint8_t word[4];
        if (ReadBytes(context, word, 4) < 4 || Read32(word) != run.length || run.length == 0) return QM_ERR_FORMAT;

        const uint32_t offset = carrying ? 1 : 0;
        const int32_t got = ReadGrowing(context, buffer, offset, run.length);
        if (got < 0) return QM_ERR_NO_MEMORY;
        if (got == 0) return QM_ERR_CANT_READ;
        total += run.length;
        if (carrying) buffer[0] = carried;
        carrying = false;

        // Only the bytes of this run: a run cut short by the end of the file
        // must not bring back bytes of an earlier one.
        const int32_t count = static_cast<int32_t>(offset) + got;
        CdrArray<uint8_t> piece;
        if (!piece.Allocate(static_cast<uint32_t>(count) + 10)) return QM_ERR_NO_MEMORY;
        const MappedRun mapped = MapRun(buffer.data(), count, double_byte, piece.data());
        if (mapped.ends_with_lead_byte) {
            carrying = true;
            carried = buffer[static_cast<uint32_t>(count) - 1];
        }
        if (mapped.produced > 0 && WriteText(context, piece.data(), 1, mapped.produced) < 1) return QM_ERR_FORMAT;
    }
    const uint8_t end_of_zone = kCarriageReturn;
    return WriteText(context, &end_of_zone, 1, 1) < 1 ? QM_ERR_FORMAT : QM_OK;
}
