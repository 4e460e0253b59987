// The converter operations the filter calls for every piece of text: open,
// attach the source set, load the input, convert; and clip to a budget when
// the output limit is crossed. The filter never closes a converter that
// succeeded, so a converter lives entirely in the caller's state record and
// holds nothing that would need releasing.
#include "contracts/caldrun.h"
#include "contracts/result_codes.h"
#include "runtime/caldrun/convert/cut_points.h"
#include "runtime/caldrun/convert/encodings.h"
#include "runtime/caldrun/convert/piece_converter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

using namespace caldrun::convert;

constexpr uint32_t kOpenMark = 0x4F50454E;  // tells an opened state from a zeroed one
constexpr int32_t kNoSource = -1;
constexpr int32_t kFirstForm = CDR_FORM_PLAIN;
constexpr int32_t kLastForm = 5;

// Kept in CdrConverterState::private_state.
struct ConverterRecord {
    uint32_t open_mark;
    int32_t source;  // a SourceSet once attached
    const TargetEncoding* target;
    bool big_endian;
    bool start_of_output;
};
static_assert(sizeof(ConverterRecord) <= sizeof(CdrConverterState::private_state));

[[nodiscard]] bool ReadOpenRecord(const CdrConverterState* state, ConverterRecord& record) {
    if (state == nullptr) return false;
    std::memcpy(&record, state->private_state, sizeof record);
    return record.open_mark == kOpenMark;
}

void WriteRecord(CdrConverterState* state, const ConverterRecord& record) {
    std::memcpy(state->private_state, &record, sizeof record);
}

// What CdrLoadInput handed to this thread's next CdrConvert.
struct PendingInput {
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    int32_t encoding_id = kNoSource;  // kNoSource: nothing loaded
    bool text_run = false;            // read as a text run's bytes
};
thread_local PendingInput pending_input;

// This thread's last conversion, for CdrClipToBudget: how it was set up,
// how long its input was and its output count (-1 after a failure). The
// places where an output may be cut are found only when one is cut, which
// happens once per extraction at most; keeping no pointer to the output
// leaves nothing that could outlive the caller's buffer.
struct LastConversion {
    PieceSettings settings{};
    int32_t input_length = 0;
    int32_t capacity = 0;
    int32_t output_count = -1;
};
thread_local LastConversion last_conversion;

// Characters this thread's conversions could not write in their target.
thread_local uint32_t substituted_characters = 0;

}  // namespace

extern "C" {

int32_t QM_CALL CdrOpenConverter(CdrConverterState* state, const CdrConverterSettings* settings,
                                 const char* target_name) {
    if (state == nullptr || settings == nullptr) return QM_ERR_SYSTEM;
    CdrAbandonConverter(state);
    if (settings->output_form < kFirstForm || settings->output_form > kLastForm) return QM_ERR_NOT_SUPPORTED;
    const TargetEncoding* target = FindTarget(target_name);
    if (target == nullptr) return QM_ERR_NOT_SUPPORTED;
    // Both substitution settings the filter passes ('?' and 0, "the target's
    // own '?'") mean the target's question mark, which every target has.
    WriteRecord(state, ConverterRecord{kOpenMark, kNoSource, target, settings->byte_order != 0,
                                       settings->start_of_output == 1});
    return QM_OK;
}

// The name decides the source set; the header's double-byte word only
// repeats what the name says.
int32_t QM_CALL CdrAttachSource(CdrConverterState* state, const CdrSourceHeader*, const char* source_name) {
    ConverterRecord record;
    if (!ReadOpenRecord(state, record)) return QM_ERR_SYSTEM;
    SourceSet set;
    if (!FindSource(source_name, set)) return QM_ERR_NOT_SUPPORTED;
    record.source = static_cast<int32_t>(set);
    WriteRecord(state, record);
    return QM_OK;
}

int32_t QM_CALL CdrEncodingId(const char* source_name, int32_t) {
    SourceSet set;
    return FindSource(source_name, set) ? static_cast<int32_t>(set) : kNoSource;
}

void QM_CALL CdrLoadInput(void* scratch, const void* bytes, int32_t length, int32_t encoding_id) {
    pending_input = PendingInput{};
    if (scratch == nullptr || length < 0 || (bytes == nullptr && length > 0)) return;
    if (encoding_id < static_cast<int32_t>(SourceSet::Latin1) ||
        encoding_id > static_cast<int32_t>(SourceSet::Macintosh))
        return;
    // The conversion follows right away, so the bytes are read where they
    // stand rather than copied into the scratch block first.
    pending_input = PendingInput{static_cast<const uint8_t*>(bytes), length, encoding_id};
}

void QM_CALL CdrLoadTextRun(void* scratch, const void* bytes, int32_t length, int32_t encoding_id) {
    CdrLoadInput(scratch, bytes, length, encoding_id);
    pending_input.text_run = true;
}

int32_t QM_CALL CdrConvert(CdrConverterState* state) {
    PendingInput input = std::exchange(pending_input, PendingInput{});
    last_conversion.output_count = -1;
    ConverterRecord record;
    if (!ReadOpenRecord(state, record)) return QM_ERR_SYSTEM;
    state->output_count = 0;
    if (record.source == kNoSource || input.encoding_id != record.source) return QM_ERR_SYSTEM;
    if (state->output.data == nullptr || state->output_capacity < 0) return QM_ERR_SYSTEM;

    PieceSettings piece{record.target, static_cast<SourceSet>(record.source), input.text_run, record.big_endian,
                        record.start_of_output && input.length > 0};
    int32_t count = 0;
    int32_t substituted = 0;
    if (!ConvertPiece(piece, input.bytes, input.length, state->output.data, state->output_capacity, count, substituted,
                      nullptr))
        return QM_ERR_LENGTH_OVER;
    state->output_count = count;
    substituted_characters += static_cast<uint32_t>(substituted);
    if (count > 0 && record.start_of_output) {
        record.start_of_output = false;
        WriteRecord(state, record);
    }
    last_conversion = LastConversion{piece, input.length, state->output_capacity, count};
    return QM_OK;
}

void QM_CALL CdrAbandonConverter(CdrConverterState* state) {
    if (state != nullptr) std::memset(state->private_state, 0, sizeof state->private_state);
}

// The unconverted text is this thread's last input: converting it again,
// this time noting where each character ends, finds the places. The name the
// filter passes is not needed.
int32_t QM_CALL CdrClipToBudget(const void* unconverted, int32_t converted_length, uint32_t budget, const char*) {
    const LastConversion last = last_conversion;
    if (last.output_count < 0 || converted_length <= 0 || (unconverted == nullptr && last.input_length > 0)) return 0;
    int32_t limit = std::min(converted_length, last.output_count);
    if (budget < static_cast<uint32_t>(limit)) limit = static_cast<int32_t>(budget);

    auto* output = static_cast<char*>(std::malloc(static_cast<size_t>(last.capacity) + 1));
    CutPoints cuts;
    int32_t count = 0;
    int32_t substituted = 0;
    int32_t place = 0;
    if (output != nullptr &&
        ConvertPiece(last.settings, static_cast<const uint8_t*>(unconverted), last.input_length, output, last.capacity,
                     count, substituted, &cuts) &&
        count == last.output_count)
        place = cuts.LastAtOrBelow(limit);
    std::free(output);
    return place;
}

uint32_t QM_CALL CdrSubstitutedCount(void) { return substituted_characters; }

}  // extern "C"
