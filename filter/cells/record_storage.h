// A database's stored values: kept column by column in chunks of 64 record
// numbers, written in the order of the record list.
#ifndef QM_FILTER_CELLS_RECORD_STORAGE_H
#define QM_FILTER_CELLS_RECORD_STORAGE_H

#include "filter/cells/storage_block.h"
#include "filter/core/context.h"

namespace cells {

// Rebuilds the primary cell list from the storage block: one column per
// field, each value in the row of its record's position in the record list.
// Values of records the list does not name are not stored. 0, 12 or 3000;
// the cells stored before an error stay.
[[nodiscard]] int ReadRecordStorage(FilterContext* context, const StorageBlock& record_list,
                                    const StorageBlock& storage);

}  // namespace cells

#endif
