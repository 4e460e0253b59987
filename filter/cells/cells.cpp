// Placeholder until the cell readers land: spreadsheet and database zones
// are read through by the zone walk, and no cells are gathered.
#include "filter/cells/cells.h"

namespace cells {

int ReadDatabaseZone(FilterContext*) { return 0; }
int ReadSpreadsheetZone(FilterContext*) { return 0; }
int ReadCellFormatList(FilterContext*, const uint8_t*, int32_t) { return 0; }
int WriteCellTable(FilterContext*) { return 0; }
void ReleaseCellData(FilterContext*) {}

}  // namespace cells
