// What the filter core asks of the cell readers and the table writer. The
// core owns the FilterContext (filter/core/context.h) and holds the cell
// lists, field table and cell format table in it as pointers to the types
// below; this module defines them and is the only one that looks inside.
#ifndef QM_FILTER_CELLS_CELLS_H
#define QM_FILTER_CELLS_CELLS_H

#include <cstdint>

struct FilterContext;
struct CellNode;
struct FieldDef;
struct CellFormat;

namespace cells {

// The head node of the primary cell list is allocated with the context.
inline constexpr uint32_t kCellNodeSize = 40;

// Zone readers, called by the zone walk for ZoneType 3 and 2. They read
// their zone up to and including the next tag and return NextZone, ZonesEnd,
// 0 (stopped inside the zone) or an error code.
[[nodiscard]] int ReadDatabaseZone(FilterContext* context);
[[nodiscard]] int ReadSpreadsheetZone(FilterContext* context);

// The "CELL" block of the style section: the cell format list.
[[nodiscard]] int ReadCellFormatList(FilterContext* context, const uint8_t* block, int32_t length);

// Writes the context's current cell list as delimited lines through WriteText.
[[nodiscard]] int WriteCellTable(FilterContext* context);

// Frees both cell lists with their texts, the field table and the cell format table.
void ReleaseCellData(FilterContext* context);

}  // namespace cells

#endif
