// What the filter core asks of the spreadsheet and database readers. They
// keep what they gather during an extraction (the cell lists, the field
// table, the cell formats, which zone came first and the document kind a
// spreadsheet zone replaced) in CellTables, which the core holds in the
// FilterContext without looking inside.
#ifndef QM_FILTER_CELLS_CELLS_H
#define QM_FILTER_CELLS_CELLS_H

#include <cstdint>

#include "filter/core/context.h"
#include "filter/core/zone_reader.h"

namespace cells {

struct CellTables;

// 0, or 12 with *tables null.
[[nodiscard]] int CreateCellTables(CellTables** tables);
// Frees both cell lists with their texts, the field table and the cell formats; null is allowed.
void ReleaseCellTables(CellTables* tables);

// The zone readers for ZoneType 2 and 3. A spreadsheet zone sets the
// document kind to 2; only the first spreadsheet zone of a document gives cells.
[[nodiscard]] int ReadSpreadsheetZone(FilterContext* context, const ZoneEntry& entry);
[[nodiscard]] int ReadDatabaseZone(FilterContext* context, const ZoneEntry& entry);

// The "CELL" block of the style section: the cell format list; 0, 12 or 3000.
[[nodiscard]] int ReadCellFormatList(FilterContext* context, const uint8_t* record, int32_t length);

// True once a reader stored a cell in either list.
[[nodiscard]] bool AnyCellsGathered(const FilterContext* context);

// A zone ended with error. When that broke off a spreadsheet frame inside a
// document of another kind, the cells read so far are written at once and the
// document's own kind comes back: the write's result is given. Otherwise the
// error is given back unchanged.
[[nodiscard]] int WriteCellsOfBrokenFrame(FilterContext* context, int error);

// The write phase after the style section: the gathered cells as delimited
// lines through WriteText, nothing for a word-processing document. A
// spreadsheet frame read after a database zone goes out second, as a
// spreadsheet. 0 or an error.
[[nodiscard]] int WriteGatheredCells(FilterContext* context);

}  // namespace cells

#endif
