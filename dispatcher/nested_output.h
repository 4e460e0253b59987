// Where a nested extraction's text goes: the outer extraction's open file or
// stream, through a stream of our own that counts the bytes and, when the
// outer document shares its output budget, lets no byte past the limit.
#ifndef QM_DISPATCHER_NESTED_OUTPUT_H
#define QM_DISPATCHER_NESTED_OUTPUT_H

#include "contracts/caldrun.h"
#include "contracts/merrow.h"
#include "contracts/records.h"

namespace drovix {

class NestedOutput {
public:
    // The text is appended to an open file, or (file null) written to the
    // caller's stream. The budget is taken from the options and the report.
    NestedOutput(CdrFile file, MerrowStream stream, const ExtractOptions& options, const ExtractReport& report);

    // A stream for the filter's stream export; the caller releases it
    // (MerrowReleaseStream). Null when it cannot be made.
    [[nodiscard]] MerrowStream MakeStream();

    // Everything the filter wrote, clipped bytes included, as the filter
    // counts its own output.
    [[nodiscard]] uint32_t BytesOffered() const { return offered_; }
    // True once a write went past the shared budget.
    [[nodiscard]] bool BudgetReached() const { return budget_reached_; }

    // The write operation of the stream; context is the NestedOutput.
    static int32_t QM_CALL Write(void* context, int32_t length, const void* bytes);

private:
    [[nodiscard]] bool WriteToSink(int32_t length, const void* bytes);

    CdrFile file_;
    MerrowStream stream_;
    const char* charset_;
    bool limited_;
    uint32_t remaining_;
    uint32_t offered_ = 0;
    bool budget_reached_ = false;
};

}  // namespace drovix

#endif
