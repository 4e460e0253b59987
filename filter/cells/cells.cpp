// What the filter core calls: the table writer on the context's current
// list, and releasing everything the cell readers built.
#include "filter/cells/cells.h"

#include "filter/cells/cell_list.h"
#include "filter/cells/database_fields.h"
#include "filter/cells/table_writer.h"
#include "filter/core/context.h"
#include "filter/core/output.h"

namespace cells {
namespace {

int32_t WriteToOutput(void* target, const char* bytes, int32_t length) {
    return WriteText(static_cast<FilterContext*>(target), bytes, 1, length);
}

}  // namespace

int WriteCellTable(FilterContext* context) {
    CellNode* head = context->primary_cells;
    // A table goes out once: the cells of a frame that broke off are written
    // at once, and the write phase after the zones must not repeat them.
    if (head->present) return 0;
    const CellNode* other = context->secondary_cells;
    TableToWrite table{};
    table.document_kind = context->document_kind;
    table.head = head;
    table.row_count = context->row_count;
    table.fields = context->fields;
    table.field_count = context->field_count;
    table.formats = {context->style_map != nullptr, context->style_map, context->style_map_count,
                     context->cell_formats, context->cell_format_count};
    table.options = context->options;
    // The core lends the writer the secondary list by swapping the two, so
    // the other list is whichever is not being written.
    table.after_other_table = other && other->present;
    bool wrote_something = false;
    const int code = WriteTable(table, {context, &WriteToOutput}, &wrote_something);
    if (wrote_something) head->present = 1;
    return code;
}

void ReleaseCellData(FilterContext* context) {
    if (context->primary_cells) ClearCellList(context->primary_cells);
    if (context->secondary_cells) {
        ClearCellList(context->secondary_cells);
        FreeCellNode(context->secondary_cells);
        context->secondary_cells = nullptr;
    }
    ReleaseFields(context);
    CdrFree(context->cell_formats);
    context->cell_formats = nullptr;
    context->cell_format_count = 0;
}

}  // namespace cells
