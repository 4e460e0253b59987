// The field table of a database zone: the definition block with each field's
// extra data, and the field format list.
#ifndef QM_FILTER_CELLS_DATABASE_FIELDS_H
#define QM_FILTER_CELLS_DATABASE_FIELDS_H

#include "filter/cells/storage_block.h"
#include "filter/core/context.h"

namespace cells {

inline constexpr int kMostFields = 256;

// Replaces the context's field table with the definitions of block, then
// reads each field's extra data, which follows the block in the input.
// 0, 12 (also for a name longer than 63 bytes) or 3000.
[[nodiscard]] int ReadFieldDefinitions(FilterContext* context, const StorageBlock& block);

// Gives fields their format numbers; 0 or 3000.
[[nodiscard]] int ReadFieldFormats(FilterContext* context, const StorageBlock& block);

struct CellTables;
void ReleaseFields(CellTables& tables);

}  // namespace cells

#endif
