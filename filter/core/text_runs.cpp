// The characters of a text zone, run by run: control codes become carriage
// returns or spaces (contracts/text_run_bytes.h), and in Shift-JIS text a
// two-byte character is never cut in two, not even where a run ends between
// its bytes. Every run goes to the converter from where the input keeps it,
// and the converter maps it while it converts it; in Shift-JIS it knows
// where the run's pairs start, whose second bytes it leaves as they are.
#include "contracts/result_codes.h"
#include "contracts/shift_jis.h"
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

// A lead byte that ended the previous run: its pair ends in the next one.
struct CarriedLead {
    bool held = false;
    uint8_t byte = 0;
};

// Whether the last of count bytes, the first of which starts a character,
// starts a pair. The byte before a row of lead bytes ends a character,
// whether it is a pair's second byte or stands alone, so the row's pairs
// start at its first byte and every second one after.
[[nodiscard]] bool EndsWithPairStart(const uint8_t* bytes, int32_t count) {
    int32_t row = 0;
    while (row < count && QmIsTextRunLeadByte(bytes[count - 1 - row])) ++row;
    return row % 2 == 1;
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
    if (produced > 0 && WriteText(context, bytes, 1, produced, TextBytes::TextRun) != QM_OK) return QM_ERR_FORMAT;
    return QM_OK;
}

// A Shift-JIS run as well, but for a lead byte in its last place, which is
// carried into the next run. A run after a carried byte is read after it.
[[nodiscard]] int WriteDoubleByteRun(FilterContext* context, uint16_t length, CdrArray<uint8_t>& spare,
                                     CarriedLead& carried) {
    const uint8_t* text = nullptr;
    int32_t count = 0;
    if (carried.held) {
        if (!spare.Grow(uint32_t{length} + 1)) return QM_ERR_NO_MEMORY;
        spare[0] = carried.byte;
        count = ReadBytes(context, spare.data() + 1, length);
        if (count < 1) return QM_ERR_CANT_READ;
        text = spare.data();
        ++count;
    } else {
        count = ReadInPlace(context, length, spare, text);
        if (count < 0) return QM_ERR_NO_MEMORY;
        if (count < 1) return QM_ERR_CANT_READ;
    }

    const bool ends_with_lead = EndsWithPairStart(text, count);
    carried = {ends_with_lead, ends_with_lead ? text[count - 1] : uint8_t{0}};
    int32_t produced = ends_with_lead ? count - 1 : count;
    // Only a zero stands for a zero, and a second byte stays as it is, so
    // the last byte as it stands tells whether the text ends in one.
    if (produced > 0 && text[produced - 1] == 0x00) --produced;
    if (produced > 0 && WriteText(context, text, 1, produced, TextBytes::TextRun) != QM_OK) return QM_ERR_FORMAT;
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

    // For a run that the input cannot keep in place, and for a Shift-JIS run
    // read after a carried lead byte; a lead byte carried out of the last run
    // is dropped.
    CdrArray<uint8_t> spare;
    const bool double_byte = SourceIsDoubleByte(context);
    int64_t total = 0;
    CarriedLead carried;
    for (int32_t i = 0; i < run_count; ++i) {
        const Run run = runs[i];
        if (run.start < total) return QM_ERR_FORMAT;
        uint8_t word[4];
        if (ReadBytes(context, word, 4) < 4 || Read32(word) != run.length || run.length == 0) return QM_ERR_FORMAT;
        // Only the bytes of this run count: a run cut short by the end of the
        // file must not bring back bytes of an earlier one.
        const int result = double_byte ? WriteDoubleByteRun(context, run.length, spare, carried)
                                       : WriteSingleByteRun(context, run.length, spare);
        if (result != QM_OK) return result;
        total += run.length;
    }
    const uint8_t end_of_zone = kCarriageReturn;
    return WriteText(context, &end_of_zone, 1, 1) != QM_OK ? QM_ERR_FORMAT : QM_OK;
}
