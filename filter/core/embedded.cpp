// An embedded document goes through a temporary file to the dispatcher,
// which finds its filter and appends its text to this document's output.
#include <cassert>

#include "contracts/drovix.h"
#include "contracts/merrow.h"
#include "contracts/result_codes.h"
#include "filter/core/debug_log.h"
#include "filter/core/input.h"
#include "filter/core/object_zone.h"

namespace {

// A failed write of the copy is the copy's failure; a failed read of the
// input is reported as the embedded document's, as it always was.
[[nodiscard]] EmbeddedResult CopyToFile(FilterContext* context, WorkBuffer& buffer, int32_t byte_count, CdrFile file) {
    while (byte_count > 0) {
        int32_t piece =
            byte_count < static_cast<int32_t>(buffer.size()) ? byte_count : static_cast<int32_t>(buffer.size());
        const int32_t got = ReadBytes(context, buffer.data(), piece);
        if (got < 1) return {QM_ERR_FORMAT, true};
        if (CdrWrite(buffer.data(), 1, got, file) < got) return {QM_ERR_CANT_WRITE, false};
        byte_count -= got;
    }
    // Bytes the copy lost on the way to the disk would read as a damaged document.
    if (CdrFlushFile(file) != 0) return {QM_ERR_CANT_WRITE, false};
    return {QM_OK, false};
}

// The nested extraction writes into the caller's stream through this relay,
// which notes a refusal: that is this document's output failing, whatever
// the nested extraction makes of it.
struct StreamRelay {
    MerrowStream target;
    bool refused;
};

int32_t QM_CALL RelayWrite(void* relay, int32_t length, const void* bytes) {
    auto* stream = static_cast<StreamRelay*>(relay);
    const int32_t written = MerrowWriteStream(stream->target, length, bytes);
    if (written != length) stream->refused = true;
    return written;
}

// What the dispatcher made of the embedded document, or this document's own
// failure: a write its output refused is answered as a refused write of its
// own text is.
[[nodiscard]] EmbeddedResult ExtractNested(FilterContext* context, CdrSource source) {
    assert((context->stream_mode == 1) != (context->file_mode == 1) && "a text export is either a file or a stream");
    if (context->stream_mode != 1) {
        const int result = ExtractNestedToFile(source, context->output_file, context->options, context->own_report,
                                               context->callback_argument);
        // A failed write into the file makes every later flush fail.
        if (CdrFlushFile(context->output_file) != 0) return {QM_ERR_FORMAT, false};
        return {result, true};
    }
    StreamRelay relay{context->stream, false};
    MerrowStream stream = MerrowStreamFromCallback(RelayWrite, &relay);
    if (stream == nullptr) return {QM_ERR_NO_MEMORY, false};
    const int result =
        ExtractNestedToStream(source, stream, context->options, context->own_report, context->callback_argument);
    MerrowReleaseStream(stream);
    if (relay.refused) {
        context->output_refused = 1;
        return {QM_ERR_FORMAT, false};
    }
    return {result, true};
}

[[nodiscard]] EmbeddedResult ExtractThroughDispatcher(FilterContext* context, const char* path) {
    CdrSource source = CdrMakeSource(path);
    if (source == nullptr) return {QM_ERR_FORMAT, true};
    const bool shares_budget = SharesOutputBudget(context);
    if (shares_budget) context->own_report->output_byte_count = context->bytes_written;
    const EmbeddedResult nested = ExtractNested(context, source);
    CdrReleaseSource(source);
    if (!nested.of_embedded) return nested;
    int result = nested.code;
    if (result == QM_OK && shares_budget) context->bytes_written = context->own_report->output_byte_count;
    if (result == QM_ERR_LENGTH_OVER && HasOptionFlags(context, QM_FLAG_LIMIT_OUTPUT) && !shares_budget) result = QM_OK;
    // An embedded document without text (an empty picture frame, say) adds
    // nothing, and that is no failure of the document around it.
    if (result == QM_ERR_NO_TEXT) result = QM_OK;
    return {result, result != QM_OK};
}

}  // namespace

EmbeddedResult ExtractEmbedded(WorkBuffer& buffer, int32_t byte_count, FilterContext* context) {
    // The copy has no name that could outlive this call, however the process ends.
    char alias[QM_PATH_CAPACITY] = {};
    const bool beside_output = (context->options->embedded_options & QM_EMBED_TEMP_BESIDE_OUTPUT) != 0;
    CdrFile copy = CdrOpenTempFile(beside_output ? context->output_path : nullptr, alias);
    if (copy == nullptr) return {QM_ERR_CANT_WRITE, false};
    EmbeddedResult outcome = CopyToFile(context, buffer, byte_count, copy);
    if (outcome.code == QM_OK) {
        outcome = ExtractThroughDispatcher(context, alias);
        TakeInEmbeddedLog(context, alias);
    }
    CdrCloseFile(copy);
    return outcome;
}
