/*
 * Builds and frees the extraction context as one unit. Creation chains its allocations, each made
 * only if the one before succeeded, and a failure part way goes through the same release function
 * as a normal end.
 */
#include "filter/core/context.h"

#include "contracts/result_codes.h"
#include "filter/cells/cells.h"

int CreateContext(FilterContext** context) {
    *context = nullptr;
    auto* created = static_cast<FilterContext*>(CdrAllocZero(1, sizeof(FilterContext)));
    if (created == nullptr) return QM_ERR_NO_MEMORY;
    created->reserved_word = 0;
    if (cells::CreateCellTables(&created->cell_tables) == QM_OK)
        created->conversion_buffer = static_cast<uint8_t*>(CdrAllocZero(1, kConversionBufferSize));
    if (created->conversion_buffer != nullptr)
        created->own_report = static_cast<ExtractReport*>(CdrAllocZero(1, sizeof(ExtractReport)));
    // The last link of the chain: the struct starts zeroed, so a failure at any earlier step also
    // leaves this null.
    if (created->own_report == nullptr) {
        ReleaseContext(created);
        return QM_ERR_NO_MEMORY;
    }
    *context = created;
    return QM_OK;
}

// Files and the log are not closed here; the exports do that.
void ReleaseContext(FilterContext* context) {
    if (context == nullptr) return;
    cells::ReleaseCellTables(context->cell_tables);
    CdrFree(context->style_map);
    CdrFree(context->conversion_buffer);
    CdrFree(context->converter);
    CdrFree(context->conversion_input);
    CdrFree(context->own_report);
    CdrFree(context);
}
