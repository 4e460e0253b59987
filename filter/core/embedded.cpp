// An embedded document goes through a temporary file to the dispatcher,
// which finds its filter and appends its text to this document's output.
#include "contracts/drovix.h"
#include "contracts/result_codes.h"
#include "filter/core/debug_log.h"
#include "filter/core/input.h"
#include "filter/core/object_zone.h"

namespace {

// Copies byte_count bytes in pieces no larger than the buffer. The count drops by what was really
// read, so a short read only means another round; input that ends early or a short write is a
// format error. A count of 0 or less copies nothing and succeeds.
[[nodiscard]] int CopyToFile(FilterContext* context, WorkBuffer& buffer, int32_t byte_count, CdrFile file) {
    while (byte_count > 0) {
        int32_t piece = byte_count < static_cast<int32_t>(buffer.size()) ? byte_count : static_cast<int32_t>(buffer.size());
        const int32_t got = ReadBytes(context, buffer.data(), piece);
        if (got < 1 || CdrWrite(buffer.data(), 1, got, file) < got) return QM_ERR_FORMAT;
        byte_count -= got;
    }
    return QM_OK;
}

[[nodiscard]] int ExtractThroughDispatcher(FilterContext* context, const char* path) {
    CdrSource source = CdrMakeSource(path);
    if (source == nullptr) return QM_ERR_FORMAT;
    const bool shares_budget = SharesOutputBudget(context);
    // The running total travels through own_report in both directions. On success the returned
    // count replaces bytes_written rather than being added to it, so it has to include the bytes
    // written before the call.
    if (shares_budget) context->own_report->output_byte_count = context->bytes_written;
    int result = context->stream_mode == 1
                     ? ExtractNestedToStream(source, context->stream, context->options, context->own_report,
                                             context->callback_argument)
                     : ExtractNestedToFile(source, context->output_file, context->options, context->own_report,
                                           context->callback_argument);
    if (result == QM_OK && shares_budget) context->bytes_written = context->own_report->output_byte_count;
    // Without a shared budget, an embedded document that reaches the limit ends only its own text
    // and the outer one goes on. With a shared budget the error is passed up.
    if (result == QM_ERR_LENGTH_OVER && HasOptionFlags(context, QM_FLAG_LIMIT_OUTPUT) && !shares_budget) result = QM_OK;
    // An embedded document without text (an empty picture frame, say) adds
    // nothing, and that is no failure of the document around it.
    if (result == QM_ERR_NO_TEXT) result = QM_OK;
    CdrReleaseSource(source);
    return result;
}

}  // namespace

int ExtractEmbedded(WorkBuffer& buffer, int32_t byte_count, FilterContext* context) {
    char path[QM_PATH_CAPACITY] = {};
    const bool beside_output = (context->options->embedded_options & QM_EMBED_TEMP_BESIDE_OUTPUT) != 0;
    if ((beside_output ? CdrTempNameBeside(context->output_path, path) : CdrTempName(path)) == 0) return QM_ERR_FORMAT;
    int result = QM_ERR_FORMAT;
    if (CdrFile file = CdrOpenFile(path, "wb"); file != nullptr) {
        result = CopyToFile(context, buffer, byte_count, file);
        // Closed before the dispatcher opens the same path, so that all the bytes are in the file
        // by then.
        CdrCloseFile(file);
    }
    if (result == QM_OK) {
        result = ExtractThroughDispatcher(context, path);
        // Runs whatever the dispatcher returned, so the log of a failed embedded extraction is
        // kept too.
        TakeInEmbeddedLog(context, path);
    }
    // Every path that got a temporary name ends here, including a failed open or copy.
    CdrDeleteFile(path);
    return result;
}
