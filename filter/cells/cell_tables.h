// What the cell readers gather during one extraction, kept in their state
// slot of the FilterContext: the filter core holds it without looking inside.
#ifndef QM_FILTER_CELLS_CELL_TABLES_H
#define QM_FILTER_CELLS_CELL_TABLES_H

#include <cassert>
#include <cstdint>

#include "filter/cells/cell_types.h"
#include "filter/cells/cells.h"
#include "filter/core/context.h"

namespace cells {

struct CellTables {
    CellNode* primary;    // head of the primary cell list
    CellNode* secondary;  // head of the list of a spreadsheet frame read after a database zone, or null
    uint16_t column_count;
    uint16_t row_count;
    uint16_t secondary_row_count;
    uint8_t first_spreadsheet_done;  // later spreadsheet zones give no cells
    uint8_t saved_document_kind;     // the document's kind, which a spreadsheet zone replaced by 2
    // ZoneOrder numbers of the first database and spreadsheet zones (0: none
    // yet) and the last number given out: they decide which table goes out first.
    int32_t database_zone_order;
    int32_t spreadsheet_zone_order;
    int32_t zone_order_counter;
    CellFormat* cell_formats;
    int32_t cell_format_count;
    int16_t field_count;
    FieldDef* fields;
    int32_t stored_cell_count;  // cells stored in either list
    int32_t style_map_count;
    uint16_t* style_map;  // value by style index, built from the "STYL" block
};

inline CellTables& TablesOf(FilterContext* context) {
    assert(context->reader_states[kCellTablesSlot] != nullptr);
    return *static_cast<CellTables*>(context->reader_states[kCellTablesSlot]);
}
inline const CellTables& TablesOf(const FilterContext* context) {
    assert(context->reader_states[kCellTablesSlot] != nullptr);
    return *static_cast<const CellTables*>(context->reader_states[kCellTablesSlot]);
}

}  // namespace cells

#endif
