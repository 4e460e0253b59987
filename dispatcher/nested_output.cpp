#include "dispatcher/nested_output.h"

namespace drovix {

namespace {

[[nodiscard]] bool SharesBudget(const ExtractOptions& options) {
    const uint32_t shared = QM_FLAG_LIMIT_OUTPUT | QM_FLAG_SHARE_BUDGET;
    return (options.flags & shared) == shared;
}

// The outer document's running count arrives in the report.
[[nodiscard]] uint32_t RemainingBudget(const ExtractOptions& options, const ExtractReport& report) {
    return report.output_byte_count < options.output_limit ? options.output_limit - report.output_byte_count : 0;
}

}  // namespace

NestedOutput::NestedOutput(CdrFile file, MerrowStream stream, const ExtractOptions& options,
                           const ExtractReport& report)
    : file_(file),
      stream_(stream),
      charset_(options.charset_name),
      limited_(SharesBudget(options)),
      remaining_(limited_ ? RemainingBudget(options, report) : 0) {}

MerrowStream NestedOutput::MakeStream() { return MerrowStreamFromCallback(&NestedOutput::Write, this); }

bool NestedOutput::WriteToSink(int32_t length, const void* bytes) {
    if (length == 0) return true;
    if (file_ != nullptr) return CdrWrite(bytes, 1, length, file_) == length;
    return MerrowWriteStream(stream_, length, bytes) == length;
}

// The filter writes each converted piece right after converting it, so the
// converter's last output is this piece and Caldrun can cut it on a whole
// character. A write past the budget fails, which stops the filter at once.
int32_t QM_CALL NestedOutput::Write(void* context, int32_t length, const void* bytes) {
    auto* output = static_cast<NestedOutput*>(context);
    if (length < 0) return -1;
    output->offered_ += static_cast<uint32_t>(length);
    int32_t passing = length;
    if (output->limited_ && static_cast<uint32_t>(length) > output->remaining_) {
        passing = CdrClipToBudget(bytes, length, output->remaining_, output->charset_);
        output->budget_reached_ = true;
    }
    if (!output->WriteToSink(passing, bytes)) return -1;
    if (output->limited_) output->remaining_ -= static_cast<uint32_t>(passing);
    return output->budget_reached_ ? -1 : length;
}

}  // namespace drovix
