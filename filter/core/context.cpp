/*
 * Builds and tears down the context of one extraction: a zeroed block, the readers' states by
 * slot, and two buffers. A creation that fails halfway goes through the same release as a finished
 * context. Open files and the log are not closed here.
 */
#include "filter/core/context.h"

#include <cassert>

#include "contracts/result_codes.h"
#include "filter/core/zone_reader.h"

// Readers may share a slot, and only the first of them answers true: with slots 0, 1, 0 the third
// gives false.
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
    return ForEachReaderState(context, [context](const ZoneReader& reader) {
        assert(reader.state_slot < kMostReaderStates && reader.create != nullptr && reader.release != nullptr);
        return reader.create(&context->reader_states[reader.state_slot]);
    });
}

}  // namespace

int CreateContext(FilterContext** context, const ZoneReader* readers, uint32_t reader_count) {
    *context = nullptr;
    auto* created = static_cast<FilterContext*>(CdrAllocZero(1, sizeof(FilterContext)));
    if (created == nullptr) return QM_ERR_NO_MEMORY;
    created->reserved_word = 0;
    created->zone_readers = readers;
    created->zone_reader_count = reader_count;
    // Each allocation waits for the one before, and zeroed memory keeps skipped pointers null, so
    // testing own_report alone catches every failure.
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
    (void)ForEachReaderState(context, [context](const ZoneReader& reader) {
        // After a failed creation some slots are still null, so release must accept null.
        reader.release(context->reader_states[reader.state_slot]);
        return QM_OK;
    });
    CdrFree(context->conversion_buffer);
    CdrFree(context->converter);
    CdrFree(context->conversion_input);
    CdrFree(context->own_report);
    CdrFree(context);
}
