/*
 * Converts text into the context's conversion buffer, cuts it to what the output limit leaves and
 * sends it to a stream or the output file. The context carries the byte count from call to call,
 * with the marks for a refused write and a crossed limit.
 */
#include <cassert>

#include "contracts/result_codes.h"
#include "contracts/system_error.h"
#include "filter/core/output.h"
#include "filter/core/zone_codes.h"

namespace {

[[nodiscard]] int32_t WriteConverted(FilterContext* context, int32_t length) {
    if (context->stream_mode == 1)
        return MerrowWriteStream(context->stream, length, context->conversion_buffer) == -1 ? 0 : length;
    return CdrWrite(context->conversion_buffer, 1, length, context->output_file);
}

}  // namespace

int WriteText(FilterContext* context, const void* bytes, int32_t size, int32_t count, TextBytes kind) {
    const int64_t length = int64_t{size} * count;
    // The product is taken in 64 bits: 65536 times 65536 would be 0 in 32 bits and pass this
    // check.
    if (length < 0 || length > INT32_MAX - 16) return QM_ERR_FORMAT;
    if (ConvertText(context, bytes, static_cast<int32_t>(length), kind) != QM_OK) return QM_ERR_FORMAT;

    assert(context->converted_length >= 0 && context->converted_length <= static_cast<int32_t>(kConversionBufferSize));
    const uint32_t limit = context->options->output_limit;
    const int32_t converted = context->converted_length;
    int32_t to_write = converted;
    if (HasOptionFlags(context, QM_FLAG_LIMIT_OUTPUT) &&
        uint64_t{context->bytes_written} + static_cast<uint32_t>(converted) > limit) {
        const uint32_t budget = context->bytes_written < limit ? limit - context->bytes_written : 0;
        to_write = CdrClipToBudget(bytes, converted, budget, "WINDOWS31J");
        if (to_write < 0) to_write = 0;
        if (to_write > converted) to_write = converted;
    }

    // Nothing to write counts as written, since a length of 0 would otherwise look like a refusal.
    const bool written = to_write == 0 || WriteConverted(context, to_write) > 0;
    if (!written) context->output_refused = 1;
    // Counts the full converted length, not the clipped one, so that crossing the limit shows:
    // with limit 100, 90 written and 20 converted, the budget is 10 and the count becomes 110.
    // Ending exactly at 100 is no error.
    context->bytes_written += static_cast<uint32_t>(converted);
    if (HasOptionFlags(context, QM_FLAG_LIMIT_OUTPUT) && context->bytes_written > limit) {
        context->limit_marker = LimitReached;
        return QM_ERR_LENGTH_OVER;
    }
    return written ? QM_OK : QM_ERR_FORMAT;
}

int FlushOutput(FilterContext* context) {
    if (context->stream_mode == 1) return MerrowFlushStream(context->stream) == -1 ? QM_ERR_FORMAT : QM_OK;
    // Closing cannot tell whether the last bytes arrived (a full disk takes
    // them silently), so they are written out here, where a loss still counts.
    const int32_t error = CdrFlushFile(context->output_file);
    if (error == 0) return QM_OK;
    QmSetSystemError(error);
    return QM_ERR_FORMAT;
}
