// The per-call extraction context. Every export creates one, runs its reader
// on it and releases it before returning; nothing of it outlives the call.
#ifndef QM_FILTER_CORE_CONTEXT_H
#define QM_FILTER_CORE_CONTEXT_H

#include <cstdint>

#include "contracts/caldrun.h"
#include "contracts/merrow.h"
#include "contracts/records.h"

struct ZoneReader;

// State slots the zone readers may keep through an extraction.
inline constexpr uint8_t kMostReaderStates = 4;

// Bits of FilterContext::context_flags.
inline constexpr uint32_t kStartOfOutput = 0x04;  // the first conversion of the output has been made
inline constexpr uint32_t kPropertyMode = 0x20;   // GetProperty: no start-of-output is signalled

// Document kinds (the header's byte at offset 278).
inline constexpr uint8_t kKindWordProcessing = 1;
inline constexpr uint8_t kKindSpreadsheet = 2;
inline constexpr uint8_t kKindDatabase = 3;

inline constexpr uint32_t kConversionBufferSize = 65538;

struct FilterContext {
    uint32_t reserved_word;
    int32_t converted_length;  // bytes the last conversion placed in conversion_buffer
    int32_t limit_marker;      // 0, or LimitReached once a write went past the output limit
    int32_t dset_counter;      // "DSET" tags met so far
    int32_t zone_count;        // zone directory entries announced by the directory header
    uint8_t* conversion_buffer;
    // The converter of this extraction, opened by its first conversion and
    // kept, with the copy of the input it converts from (convert_text.cpp).
    CdrConverterState* converter;
    int32_t converter_source_id;  // the source set's id for CdrLoadInput
    void* conversion_input;
    uint32_t conversion_input_size;
    uint8_t document_kind;   // a spreadsheet zone sets 2 (its reader keeps the kind it replaced)
    uint8_t header_flag;     // 1 once the first four header bytes were read
    uint8_t header_version;  // byte 0 of the document
    uint32_t bytes_written;  // converted output bytes, nested ones included when budgets are shared
    // The caller's output refused a write (a nested extraction's included):
    // text is missing, so the call fails whatever else was decided.
    uint8_t output_refused;
    CdrFile input_file;
    CdrFile output_file;
    CdrLog log;
    char log_path[QM_PATH_CAPACITY];
    char source_path[QM_PATH_CAPACITY];
    char output_path[QM_PATH_CAPACITY];
    ExtractReport* own_report;  // zeroed record handed to nested extractions
    const ExtractOptions* options;
    const ExtractReport* caller_report;
    uint32_t context_flags;

    // The zone readers of this extraction and what they gather, by their
    // state slot; only the reader that owns a state looks inside.
    const ZoneReader* zone_readers;
    uint32_t zone_reader_count;
    void* reader_states[kMostReaderStates];

    MerrowStream stream;  // stream export only
    int32_t stream_mode;
    void* callback_argument;  // handed unchanged to nested extractions
    int32_t file_mode;
};

// True when the caller's options set every bit of flags.
[[nodiscard]] inline bool HasOptionFlags(const FilterContext* context, uint32_t flags) {
    return (context->options->flags & flags) == flags;
}

// Embedded extractions count against this document's output limit.
[[nodiscard]] inline bool SharesOutputBudget(const FilterContext* context) {
    return HasOptionFlags(context, QM_FLAG_LIMIT_OUTPUT | QM_FLAG_SHARE_BUDGET);
}

// 0 or 12, with the readers' states made; on failure nothing stays
// allocated and *context is null. readers must outlive the context.
[[nodiscard]] int CreateContext(FilterContext** context, const ZoneReader* readers, uint32_t reader_count);
void ReleaseContext(FilterContext* context);

#endif
