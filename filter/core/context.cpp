#include "filter/core/context.h"

#include <cassert>

#include "contracts/result_codes.h"
#include "filter/core/zone_reader.h"

bool RunsForItsState(const ZoneReaderList& readers, size_t index) {
    const uint8_t slot = readers[index].state_slot;
    if (slot == kNoReaderState) return false;
    for (size_t earlier = 0; earlier < index; ++earlier) {
        if (readers[earlier].state_slot == slot) return false;
    }
    return true;
}

namespace {

[[nodiscard]] int CreateReaderStates(FilterContext* context) {
    const ZoneReaderList readers(context->zone_readers, context->zone_reader_count);
    for (size_t k = 0; k < readers.size(); ++k) {
        if (!RunsForItsState(readers, k)) continue;
        assert(readers[k].state_slot < kMostReaderStates && readers[k].create != nullptr);
        if (const int result = readers[k].create(&context->reader_states[readers[k].state_slot]); result != QM_OK)
            return result;
    }
    return QM_OK;
}

}  // namespace

int CreateContext(FilterContext** context, const ZoneReader* readers, uint32_t reader_count) {
    *context = nullptr;
    auto* created = static_cast<FilterContext*>(CdrAllocZero(1, sizeof(FilterContext)));
    if (created == nullptr) return QM_ERR_NO_MEMORY;
    created->reserved_word = 0;
    created->zone_readers = readers;
    created->zone_reader_count = reader_count;
    if (CreateReaderStates(created) == QM_OK)
        created->conversion_buffer = static_cast<uint8_t*>(CdrAllocZero(1, kConversionBufferSize));
    if (created->conversion_buffer != nullptr)
        created->own_report = static_cast<ExtractReport*>(CdrAllocZero(1, sizeof(ExtractReport)));
    if (created->own_report == nullptr) {
        ReleaseContext(created);
        return QM_ERR_NO_MEMORY;
    }
    *context = created;
    return QM_OK;
}

void ReleaseContext(FilterContext* context) {
    if (context == nullptr) return;
    const ZoneReaderList readers(context->zone_readers, context->zone_reader_count);
    for (size_t k = 0; k < readers.size(); ++k) {
        if (RunsForItsState(readers, k)) readers[k].release(context->reader_states[readers[k].state_slot]);
    }
    CdrFree(context->conversion_buffer);
    CdrFree(context->converter);
    CdrFree(context->conversion_input);
    CdrFree(context->own_report);
    CdrFree(context);
}
