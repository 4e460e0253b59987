// The storage block that spreadsheet and database zones share: a column table,
// then per column a column record and its chunks of 64 values.
#ifndef QM_BUILDER_STORAGE_BLOCK_H
#define QM_BUILDER_STORAGE_BLOCK_H

#include <map>

#include "builder/document_builder.h"

namespace awbuilder {

// Value records by column, then by row (spreadsheets) or record number (databases).
using StoredColumns = std::map<uint8_t, std::map<uint32_t, Bytes>>;

// The whole block; its length word counts its own 4 bytes.
Bytes StorageBlock(const StoredColumns& columns, uint16_t highest_column, uint16_t highest_row);

}  // namespace awbuilder

#endif
