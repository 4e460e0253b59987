/*
 * Writes the gathered cells in one pass or two. Normally the current list goes out under the
 * current document kind; when a database zone came before a spreadsheet zone, the database cells
 * go first and the secondary list follows. Both passes use the same writer, steered only by what
 * the context holds when it is called.
 */
#include "filter/core/cell_write.h"

#include <utility>

#include "contracts/result_codes.h"
#include "filter/cells/cells.h"

int WriteCellsNow(FilterContext* context) {
    if (context->document_kind == kKindWordProcessing) return QM_OK;
    return cells::WriteCellTable(context);
}

int WriteGatheredCells(FilterContext* context) {
    // Both orders must be set: 1 and 2 give true, while 0 and 2 or 2 and 1 give false.
    const bool database_first = context->database_zone_order != 0 && context->spreadsheet_zone_order != 0 &&
                                context->database_zone_order < context->spreadsheet_zone_order;
    if (!database_first) return WriteCellsNow(context);

    context->document_kind = context->saved_document_kind;
    if (const int result = WriteCellsNow(context); result != QM_OK) return result;
    if (context->secondary_cells == nullptr) return QM_OK;
    context->saved_document_kind = context->document_kind;
    context->document_kind = kKindSpreadsheet;
    // The writer reads the primary list: lend it the secondary one, then put
    // the primary back so that releasing the context frees both.
    std::swap(context->primary_cells, context->secondary_cells);
    std::swap(context->row_count, context->secondary_row_count);
    const int result = WriteCellsNow(context);
    // Undone before result is looked at, so a failed write leaves the lists in place too.
    std::swap(context->primary_cells, context->secondary_cells);
    std::swap(context->row_count, context->secondary_row_count);
    return result;
}
