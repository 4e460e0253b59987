// Writing the cells that the spreadsheet and database readers gathered.
#ifndef QM_FILTER_CORE_CELL_WRITE_H
#define QM_FILTER_CORE_CELL_WRITE_H

#include "filter/core/context.h"

// True once a cell reader stored a cell in either list.
[[nodiscard]] inline bool AnyCellsGathered(const FilterContext* context) { return context->stored_cell_count > 0; }

// Writes the current cell list with the table text writer; nothing for a
// word-processing document. 0 or an error.
[[nodiscard]] int WriteCellsNow(FilterContext* context);

// The write phase after the style section: a spreadsheet read after a
// database zone keeps its cells in the secondary list and is written second,
// as a spreadsheet. 0 or an error.
[[nodiscard]] int WriteGatheredCells(FilterContext* context);

#endif
