#include <cstring>

#include "contracts/result_codes.h"
#include "filter/core/output.h"

namespace {

struct SourceCharset {
    const char* name;
    bool double_byte;
};

[[nodiscard]] SourceCharset SourceCharsetOf(const FilterContext* context) {
    switch (context->caller_report->source_text_code) {
        case QM_SOURCE_TEXT_SHIFT_JIS: return {"WINDOWS31J", true};
        case QM_SOURCE_TEXT_MAC_ROMAN: return {"MACINTOSH", false};
        default: return {"ISO-8859-1", false};
    }
}

// The first of the form bits set, in order, gives the code; none gives 1.
[[nodiscard]] int32_t OutputFormCode(uint32_t flags) {
    const uint32_t form_bits[] = {QM_FLAG_FORM_1, QM_FLAG_FORM_2, QM_FLAG_FORM_3, QM_FLAG_FORM_4, QM_FLAG_FORM_5};
    for (int32_t code = 1; code <= 5; ++code) {
        if (flags & form_bits[code - 1]) return code;
    }
    return 1;
}

// Only the first conversion of an output starts it (a byte-order mark may
// follow from that); property strings never do.
[[nodiscard]] int32_t TakeStartOfOutput(FilterContext* context) {
    if (context->context_flags & kStartOfOutput) return 0;
    context->context_flags |= kStartOfOutput;
    return (context->context_flags & kPropertyMode) ? 0 : 1;
}

// Opening a converter costs more than converting a cell, so the first
// conversion of an extraction opens one and the context keeps it. The
// converter puts a byte-order mark before the first piece that gives output.
[[nodiscard]] bool OpenConverter(FilterContext* context) {
    if (context->converter != nullptr) return true;
    const ExtractOptions* options = context->options;
    const SourceCharset source = SourceCharsetOf(context);

    CdrConverterSettings settings{};
    settings.byte_order = options->byte_order;
    settings.start_of_output = TakeStartOfOutput(context);
    settings.one_a = 1;
    if (std::strcmp(options->charset_name, "ISO-8859-1") == 0)
        settings.substitution[0] = settings.substitution[1] = '?';
    settings.one_b = 1;
    settings.output_form = OutputFormCode(options->flags);

    const CdrSourceHeader header{source.double_byte ? 1 : 0, 0, 1};
    auto* state = static_cast<CdrConverterState*>(CdrAllocZero(1, sizeof(CdrConverterState)));
    if (state == nullptr) return false;
    if (CdrOpenConverter(state, &settings, options->charset_name) != 0 ||
        CdrAttachSource(state, &header, source.name) != 0) {
        CdrAbandonConverter(state);
        CdrFree(state);
        return false;
    }
    context->converter = state;
    context->converter_source_id = CdrEncodingId(source.name, header.double_byte);
    return true;
}

// After a failed conversion the next piece opens a new converter, which no
// longer starts the output.
void DropConverter(FilterContext* context) {
    CdrAbandonConverter(context->converter);
    CdrFree(context->converter);
    context->converter = nullptr;
}

// The converter reads from its own copy of the input: room for length bytes
// and its 16 of slack, kept for the pieces after.
[[nodiscard]] void* ConversionInput(FilterContext* context, int32_t length) {
    const uint32_t size = static_cast<uint32_t>(length) + 16;
    if (size > context->conversion_input_size) {
        CdrFree(context->conversion_input);
        context->conversion_input = CdrAlloc(size);
        context->conversion_input_size = context->conversion_input != nullptr ? size : 0;
    }
    return context->conversion_input;
}

}  // namespace

bool SourceIsDoubleByte(const FilterContext* context) { return SourceCharsetOf(context).double_byte; }

int ConvertText(FilterContext* context, const void* bytes, int32_t length, TextBytes kind) {
    if (!OpenConverter(context)) return QM_ERR_FORMAT;
    CdrConverterState* state = context->converter;

    // The buffer is zero beyond the last conversion's bytes, and the new
    // conversion writes its own from the start, so only what is left of the
    // last one beyond the new bytes needs clearing once the new ones are in.
    const int32_t previous_length = context->converted_length;
    context->converted_length = 0;
    state->output.data = reinterpret_cast<char*>(context->conversion_buffer);
    state->output_count = 0;
    state->output_capacity = static_cast<int32_t>(kConversionBufferSize);

    void* input = ConversionInput(context, length);
    if (input == nullptr) {
        std::memset(context->conversion_buffer, 0, static_cast<size_t>(previous_length));
        DropConverter(context);
        return QM_ERR_FORMAT;
    }
    if (kind == TextBytes::TextRun) CdrLoadTextRun(input, bytes, length, context->converter_source_id);
    else CdrLoadInput(input, bytes, length, context->converter_source_id);
    if (CdrConvert(state) != 0) {
        // A failed conversion may have written anywhere in the buffer.
        std::memset(context->conversion_buffer, 0, kConversionBufferSize);
        DropConverter(context);
        return QM_ERR_FORMAT;
    }

    int32_t count = state->output_count;
    if (count < 0) count = 0;
    if (count > static_cast<int32_t>(kConversionBufferSize)) count = static_cast<int32_t>(kConversionBufferSize);
    if (count < previous_length)
        std::memset(context->conversion_buffer + count, 0, static_cast<size_t>(previous_length - count));
    context->converted_length = count;
    return QM_OK;
}
