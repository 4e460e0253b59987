// The storage block shared by spreadsheet and database zones: a column table,
// then for each column a "COLM" record followed by its "CHNK" records. Every
// read is checked against the block.
#ifndef QM_FILTER_CELLS_STORAGE_BLOCK_H
#define QM_FILTER_CELLS_STORAGE_BLOCK_H

#include <cstdint>

namespace cells {

inline constexpr uint32_t kColumnSlotCount = 256;
inline constexpr uint32_t kSlotsPerChunk = 64;
// The most chunk slots a column record may hold.
inline constexpr uint32_t kMostChunksPerColumn = 1025;

// A block with its length word at offset 0.
struct StorageBlock {
    const uint8_t* bytes;
    uint32_t length;
    bool cut_short = false;  // the end of the file came before the block's end
};

// 0, or 3000 when the column table is missing or malformed.
[[nodiscard]] int CheckColumnTable(const StorageBlock& block);
uint16_t HighestColumn(const StorageBlock& block);
uint16_t HighestRow(const StorageBlock& block);
bool ColumnHasCells(const StorageBlock& block, uint32_t column);

// Where the column records start.
inline constexpr uint32_t kFirstColumnRecord = 18 + kColumnSlotCount * 4;

struct ColumnRecord {
    uint16_t first_chunk;
    uint16_t last_chunk;
    uint32_t slot_capacity;  // chunk slots the record has room for
    const uint8_t* slots;
};

// Reads the column record at *position and moves past it; 0 or 3000.
[[nodiscard]] int ReadColumnRecord(const StorageBlock& block, uint32_t* position, ColumnRecord* record);
bool ChunkPresent(const ColumnRecord& record, uint32_t slot);

struct ChunkRecord {
    const uint8_t* tag;  // value offsets count from here
    uint32_t size;       // bytes from the tag to the record's end
    uint16_t value_count;
    bool cut_short;  // the block ended inside the record: size counts only the bytes that arrived
};

// Reads the chunk record at *position and moves past it: 0, 3000, or 0 with
// *column_ends set when a "COLM" record stands there instead (not consumed).
// In a block cut short, a chunk record that runs past its end is taken with
// the bytes that arrived and marked cut_short; its reader decides.
[[nodiscard]] int ReadChunkRecord(const StorageBlock& block, uint32_t* position, ChunkRecord* chunk, bool* column_ends);

// The bytes of slot s's value: null when the slot is empty or its offset
// lies outside the chunk; *available counts the bytes up to the chunk's end.
const uint8_t* ChunkValue(const ChunkRecord& chunk, uint32_t slot, uint32_t* available, bool* out_of_range);

}  // namespace cells

#endif
