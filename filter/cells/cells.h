// The spreadsheet and database readers as the filter core sees them: two
// zone readers that share one state, the cell tables. They keep what they
// gather during an extraction (the cell lists, the field table, the cell
// formats, the style map, which zone came first and the document kind a
// spreadsheet zone replaced) in CellTables, in their state slot of the
// FilterContext; filter/zone_readers.cpp lists them for the core.
#ifndef QM_FILTER_CELLS_CELLS_H
#define QM_FILTER_CELLS_CELLS_H

#include <cstdint>

#include "filter/core/context.h"
#include "filter/core/zone_reader.h"

namespace cells {

// Where the context keeps the cell tables.
inline constexpr uint8_t kCellTablesSlot = 0;
static_assert(kCellTablesSlot < kMostReaderStates);

// 0, or 12 with *state null.
[[nodiscard]] int CreateCellTables(void** state);
// Frees both cell lists with their texts, the field table, the cell formats
// and the style map; null is allowed.
void ReleaseCellTables(void* state);

// The zone readers for ZoneType 2 and 3. A spreadsheet zone sets the
// document kind to 2; only the first spreadsheet zone of a document gives cells.
ZoneResult ReadSpreadsheetZone(FilterContext* context, const ZoneEntry& entry);
ZoneResult ReadDatabaseZone(FilterContext* context, const ZoneEntry& entry);

// The "STYL" block of the style section: the style map that number formats
// are looked up in; 0, 12 or 3000.
[[nodiscard]] int ReadStyleMap(FilterContext* context, const uint8_t* block, int32_t length);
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
// The same after a style section that could not be read: the cells go out
// without the style map it may have begun.
[[nodiscard]] int FinishCells(FilterContext* context, bool style_section_read);

}  // namespace cells

#endif
