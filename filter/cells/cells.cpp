// The cell readers' functions besides reading zones: making and releasing
// the cell tables, and writing what they hold, at the end or when a frame
// breaks off.
#include "filter/cells/cells.h"

#include <cassert>
#include <utility>

#include "contracts/result_codes.h"
#include "filter/cells/cell_list.h"
#include "filter/cells/cell_tables.h"
#include "filter/cells/database_fields.h"
#include "filter/cells/table_writer.h"
#include "filter/core/output.h"

namespace cells {
namespace {

[[nodiscard]] int32_t WriteToOutput(void* target, const char* bytes, int32_t length) {
    return WriteText(static_cast<FilterContext*>(target), bytes, 1, length);
}

// Writes the primary cell list as a table of the context's document kind.
[[nodiscard]] int WriteCellTable(FilterContext* context) {
    CellTables& tables = TablesOf(context);
    CellNode* head = tables.primary;
    assert(head != nullptr && "the primary list's head is made with the cell tables and only ever swapped");
    // A table goes out once: the cells of a frame that broke off are written
    // at once, and the write phase after the zones must not repeat them.
    if (head->present) return QM_OK;
    const CellNode* other = tables.secondary;
    TableToWrite table{};
    table.document_kind = context->document_kind;
    table.head = head;
    table.row_count = tables.row_count;
    table.fields = tables.fields;
    table.field_count = tables.field_count;
    table.formats = {tables.style_map != nullptr, tables.style_map, tables.style_map_count, tables.cell_formats,
                     tables.cell_format_count};
    table.options = context->options;
    // The write phase lends the writer the secondary list by swapping the
    // two, so the other list is whichever is not being written.
    table.after_other_table = other && other->present;
    bool wrote_something = false;
    const int code = WriteTable(table, {context, &WriteToOutput}, &wrote_something);
    if (wrote_something) head->present = 1;
    return code;
}

[[nodiscard]] int WriteCellsNow(FilterContext* context) {
    if (context->document_kind == kKindWordProcessing) return QM_OK;
    return WriteCellTable(context);
}

}  // namespace

int CreateCellTables(void** state) {
    auto* tables = static_cast<CellTables*>(CdrAllocZero(1, sizeof(CellTables)));
    *state = tables;
    if (tables == nullptr) return QM_ERR_NO_MEMORY;
    tables->primary = NewCellNode();
    if (tables->primary == nullptr) {
        CdrFree(tables);
        *state = nullptr;
        return QM_ERR_NO_MEMORY;
    }
    return QM_OK;
}

void ReleaseCellTables(void* state) {
    auto* tables = static_cast<CellTables*>(state);
    if (tables == nullptr) return;
    for (CellNode* head : {tables->primary, tables->secondary}) {
        if (head == nullptr) continue;
        ClearCellList(head);
        FreeCellNode(head);
    }
    ReleaseFields(*tables);
    CdrFree(tables->cell_formats);
    CdrFree(tables->style_map);
    CdrFree(tables);
}

bool AnyCellsGathered(const FilterContext* context) { return TablesOf(context).stored_cell_count > 0; }

int WriteCellsOfBrokenFrame(FilterContext* context, int error) {
    CellTables& tables = TablesOf(context);
    if (context->document_kind != kKindSpreadsheet || tables.saved_document_kind == kKindSpreadsheet) return error;
    const int result = WriteCellsNow(context);
    context->document_kind = tables.saved_document_kind;
    return result;
}

int WriteGatheredCells(FilterContext* context) {
    CellTables& tables = TablesOf(context);
    const bool database_first = tables.database_zone_order != 0 && tables.spreadsheet_zone_order != 0 &&
                                tables.database_zone_order < tables.spreadsheet_zone_order;
    if (!database_first) return WriteCellsNow(context);

    context->document_kind = tables.saved_document_kind;
    if (const int result = WriteCellsNow(context); result != QM_OK) return result;
    if (tables.secondary == nullptr) return QM_OK;
    tables.saved_document_kind = context->document_kind;
    context->document_kind = kKindSpreadsheet;
    // The writer reads the primary list: lend it the secondary one, then put
    // the primary back so that releasing frees both.
    std::swap(tables.primary, tables.secondary);
    std::swap(tables.row_count, tables.secondary_row_count);
    const int result = WriteCellsNow(context);
    std::swap(tables.primary, tables.secondary);
    std::swap(tables.row_count, tables.secondary_row_count);
    return result;
}

int FinishCells(FilterContext* context, bool style_section_read) {
    CellTables& tables = TablesOf(context);
    if (!style_section_read) {
        CdrFree(tables.style_map);
        tables.style_map = nullptr;
        tables.style_map_count = 0;
    }
    return WriteGatheredCells(context);
}

}  // namespace cells
