/*
 * Fills the primary cell list from values that are stored by column and record number, while the
 * table's rows follow the record list. The list is first regrouped by chunk; each column's chunks
 * are then decoded into row_cells, one pointer per row, and those cells are appended in row order.
 * A single byte position runs through the whole block, so columns have to be read in ascending
 * field order, each starting where the last one stopped.
 */
#include "filter/cells/record_storage.h"

#include "contracts/result_codes.h"
#include "filter/cells/cell_list.h"
#include "filter/cells/cell_tables.h"
#include "filter/cells/field_values.h"
#include "filter/core/cdr_array.h"
#include "filter/core/input.h"

namespace cells {
namespace {

constexpr uint32_t kRecordCountOffset = 4;
constexpr uint32_t kEntrySizeOffset = 10;
// Entries start here, entry_size bytes apart; just the first 2 bytes of each, the record number,
// are read.
constexpr uint32_t kFirstEntry = 26;
constexpr uint32_t kMostRecords = 32768;
// Record numbers are 16-bit, so no record lies in a chunk past this one.
constexpr uint32_t kChunkCount = 65536 / kSlotsPerChunk;

// The record list, with its positions grouped by the chunk that holds each
// record, so that every chunk finds the records it serves without a search.
struct RecordOrder {
    uint32_t count = 0;
    CdrArray<uint16_t> record_at;       // record number by position
    CdrArray<uint16_t> positions;       // positions, chunk by chunk
    // Chunk c owns the positions from first_of_chunk[c] up to, but not including, first_of_chunk[c
    // + 1]; the extra entry closes the last chunk.
    CdrArray<uint32_t> first_of_chunk;  // index into positions, kChunkCount + 1 entries
};

// A counting sort by chunk, which needs first_of_chunk and filled to start at zero. Records 70, 3
// and 65 lie in chunks 1, 0 and 1, so first_of_chunk begins 0, 1, 3 and positions becomes 1, 0, 2.
[[nodiscard]] int ReadRecordOrder(const StorageBlock& list, RecordOrder* order) {
    if (list.length < kFirstEntry) return QM_ERR_FORMAT;
    const uint32_t count = Read16(list.bytes + kRecordCountOffset);
    const uint32_t entry_size = Read16(list.bytes + kEntrySizeOffset);
    if (count >= kMostRecords) return QM_ERR_FORMAT;
    // The last entry needs only its record number: three entries of 10 bytes take 26 + 20 + 2 = 48
    // bytes. An empty list skips the test because count - 1 would wrap.
    if (count > 0 && kFirstEntry + uint64_t{count - 1} * entry_size + 2 > list.length) return QM_ERR_FORMAT;
    if (!order->record_at.Allocate(count + 1) || !order->positions.Allocate(count + 1) ||
        !order->first_of_chunk.Allocate(kChunkCount + 1)) {
        return QM_ERR_NO_MEMORY;
    }
    order->count = count;
    CdrArray<uint32_t> filled;
    if (!filled.Allocate(kChunkCount)) return QM_ERR_NO_MEMORY;
    for (uint32_t i = 0; i < count; ++i) {
        order->record_at[i] = Read16(list.bytes + kFirstEntry + i * entry_size);
        // Counting one place higher lets the running sum below turn the counts into each chunk's
        // start.
        ++order->first_of_chunk[order->record_at[i] / kSlotsPerChunk + 1];
    }
    for (uint32_t c = 0; c < kChunkCount; ++c) order->first_of_chunk[c + 1] += order->first_of_chunk[c];
    // Positions stay ascending within a chunk. A record listed twice keeps both positions and is
    // decoded once for each.
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t chunk = order->record_at[i] / kSlotsPerChunk;
        order->positions[order->first_of_chunk[chunk] + filled[chunk]++] = static_cast<uint16_t>(i);
    }
    return QM_OK;
}

// Decodes the values of one chunk that records of the list ask for into
// row_cells, by position.
[[nodiscard]] int DecodeChunk(const ChunkRecord& chunk, uint32_t chunk_number, const FieldDef& field,
                              RecordOrder& order, CellNode** row_cells) {
    // A column may hold chunks beyond the 16-bit record numbers. No record can ask for them, and
    // their number would index past first_of_chunk.
    if (chunk_number >= kChunkCount) return QM_OK;
    for (uint32_t i = order.first_of_chunk[chunk_number]; i < order.first_of_chunk[chunk_number + 1]; ++i) {
        const uint16_t position = order.positions[i];
        uint32_t available = 0;
        bool out_of_range = false;
        // The slot is the record number within its chunk: record 70 in chunk 1 is slot 70 - 64 =
        // 6.
        const uint8_t* value =
            ChunkValue(chunk, order.record_at[position] - chunk_number * kSlotsPerChunk, &available, &out_of_range);
        if (out_of_range) return QM_ERR_FORMAT;
        if (!value) continue;
        CellNode* cell = NewCellNode();
        if (!cell) return QM_ERR_NO_MEMORY;
        // The row is the place in the record list, not the record number.
        cell->row = position;
        const int code = DecodeFieldValue(field, value, available, cell);
        // The cell is not in row_cells yet, so it has to be freed here. kNoValue just leaves the
        // row empty, and the remaining records are still decoded.
        if (code != 0) {
            FreeCellNode(cell);
            if (code == kNoValue) continue;
            return code;
        }
        // A position belongs to one chunk and a column visits each chunk number at most once, so
        // no earlier cell is overwritten.
        row_cells[position] = cell;
    }
    return QM_OK;
}

// The chunks of one column record; their cells land in row_cells.
[[nodiscard]] int ReadColumn(const StorageBlock& storage, uint32_t* position, const FieldDef& field, RecordOrder& order,
                             CellNode** row_cells) {
    ColumnRecord column;
    if (const int code = ReadColumnRecord(storage, position, &column); code != QM_OK) return code;
    if (column.slot_capacity > kMostChunksPerColumn) return QM_ERR_FORMAT;
    for (uint32_t k = 0; k < column.slot_capacity && *position < storage.length; ++k) {
        // An absent chunk has no record in the block, so position stays, but its slot still counts
        // towards the chunk number.
        if (!ChunkPresent(column, k)) continue;
        ChunkRecord chunk;
        bool column_ends = false;
        if (const int code = ReadChunkRecord(storage, position, &chunk, &column_ends); code != QM_OK) return code;
        // The position still points at the next column's record, where the next call begins.
        if (column_ends) break;
        // With first_chunk 2, slot 3 is chunk 5, which holds records 320 to 383.
        if (const int code = DecodeChunk(chunk, column.first_chunk + k, field, order, row_cells); code != QM_OK)
            return code;
    }
    return QM_OK;
}

}  // namespace

int ReadRecordStorage(FilterContext* context, const StorageBlock& record_list, const StorageBlock& storage) {
    RecordOrder order;
    // Both inputs are checked before the tables change, so a malformed record list or column table
    // leaves the earlier cells in place.
    if (const int code = ReadRecordOrder(record_list, &order); code != QM_OK) return code;
    if (const int code = CheckColumnTable(storage); code != QM_OK) return code;
    CellTables& tables = TablesOf(context);
    tables.column_count = static_cast<uint16_t>(tables.field_count);
    tables.row_count = static_cast<uint16_t>(order.count);

    // Each database zone rebuilds the table.
    ClearCellList(tables.primary);
    CdrArray<CellNode*> row_cells;
    if (!row_cells.Allocate(order.count + 1)) return QM_ERR_NO_MEMORY;
    CellListBuilder list(tables, tables.primary);
    uint32_t position = kFirstColumnRecord;
    for (uint32_t field = 0;
         field < static_cast<uint32_t>(tables.field_count) && field < kColumnSlotCount && position < storage.length;
         ++field) {
        // A field without cells has no column record; reading one here would take the next field's
        // values for this one.
        if (!ColumnHasCells(storage, field)) continue;
        // The code is returned only after the loop below, because row_cells may already hold cells
        // that would otherwise be lost.
        const int code = ReadColumn(storage, &position, tables.fields[field], order, row_cells.data());
        // The cells decoded before an error stay in the table.
        list.StartColumn(static_cast<uint16_t>(field));
        // Chunks fill row_cells in record number order; this walk restores row order and clears
        // the array for the next column.
        for (uint32_t row = 0; row < order.count; ++row) {
            if (row_cells[row]) list.Append(row_cells[row]);
            row_cells[row] = nullptr;
        }
        if (code) return code;
    }
    return QM_OK;
}

}  // namespace cells
