// Writes a cell list as delimited lines: one line per row, cells separated
// and quoted as the caller's options say, with a header line of field names
// for databases.
#ifndef QM_FILTER_CELLS_TABLE_WRITER_H
#define QM_FILTER_CELLS_TABLE_WRITER_H

#include <cstdint>

#include "contracts/records.h"
#include "filter/cells/cell_types.h"
#include "filter/cells/value_format.h"

namespace cells {

// Where the text goes. write gives 0, or an error when the text did not go out.
struct TextSink {
    void* target;
    int32_t (*write)(void* target, const char* bytes, int32_t length);
};

struct TableToWrite {
    uint8_t document_kind;  // 2 spreadsheet, 3 database; 1 writes nothing
    const CellNode* head;
    uint32_t row_count;
    const FieldDef* fields;  // databases: the header line and each column's format
    int32_t field_count;
    FormatTables formats;
    const ExtractOptions* options;  // flags and separator; null for the defaults
    bool after_other_table;         // another table was written before: start on a new line
};

// 0, 12, or 3000 (a write failed, a cell could not be formatted). Cells
// written before an error stay written. wrote_something tells whether any
// text went out.
[[nodiscard]] int WriteTable(const TableToWrite& table, const TextSink& sink, bool* wrote_something);

}  // namespace cells

#endif
