/*
 * Walks a storage block record by record and hands out pointers into its bytes, so the block must
 * outlive the records read from it. CheckColumnTable has to succeed first, since the column
 * lookups read the table without a bounds check. After that the caller passes one position through
 * the column and chunk readers, which move it only past a record they accept.
 */
#include "filter/cells/storage_block.h"

#include "contracts/result_codes.h"
#include "filter/core/input.h"

namespace cells {
namespace {

// Counted from the table's tag: 10 + 1032 = 1042, which is kFirstColumnRecord.
constexpr uint32_t kColumnTableSize = 1032;
constexpr uint32_t kColumnTableSizeOffset = 6;
constexpr uint32_t kColumnTableTagOffset = 10;
constexpr uint32_t kHighestColumnOffset = 14;
constexpr uint32_t kHighestRowOffset = 16;
constexpr uint32_t kColumnSlotsOffset = 18;

constexpr uint32_t kRecordHeader = 8;  // size word and tag
constexpr uint32_t kColumnRecordHeader = 12;
constexpr uint32_t kValueCountOffset = 8;
constexpr uint32_t kValueOffsetsOffset = 16;
// 16 + 64 * 2 = 144 bytes, so a chunk record of at least this length holds its whole offset table.
constexpr uint32_t kChunkRecordHeader = kValueOffsetsOffset + kSlotsPerChunk * 2;

// The length the record at position claims (size word + 4), or 0 when it is
// shorter than shortest or its header does not fit the block.
uint64_t ClaimedLength(const StorageBlock& block, uint32_t position, uint32_t shortest) {
    // The position is compared first, so the subtraction cannot wrap.
    if (position > block.length || block.length - position < kRecordHeader) return 0;
    int32_t size = Read32(block.bytes + position);
    if (size < 0) return 0;
    // The size word does not count itself: a size of 140 is a record of 144 bytes. The sum is made
    // in 64 bits so that the largest sizes stay exact.
    uint64_t length = uint64_t{static_cast<uint32_t>(size)} + 4;
    return length < shortest ? 0 : length;
}

// The record at position: its full length, or 0 when it does not fit the block.
uint32_t RecordLength(const StorageBlock& block, uint32_t position, uint32_t shortest) {
    const uint64_t length = ClaimedLength(block, position, shortest);
    // For a position past the end the subtraction wraps, but length is then already 0 and so is
    // the result.
    return length > block.length - position ? 0 : static_cast<uint32_t>(length);
}

}  // namespace

int CheckColumnTable(const StorageBlock& block) {
    if (block.length < kFirstColumnRecord) return QM_ERR_FORMAT;
    if (static_cast<uint32_t>(Read32(block.bytes + kColumnTableSizeOffset)) != kColumnTableSize) return QM_ERR_FORMAT;
    return IsTag(block.bytes + kColumnTableTagOffset, "CTAB") ? QM_OK : QM_ERR_FORMAT;
}

uint16_t HighestColumn(const StorageBlock& block) { return Read16(block.bytes + kHighestColumnOffset); }
uint16_t HighestRow(const StorageBlock& block) { return Read16(block.bytes + kHighestRowOffset); }

// The column must be below kColumnSlotCount. The slot's number serves only as a yes or no; records
// are found by walking the block.
bool ColumnHasCells(const StorageBlock& block, uint32_t column) {
    return Read32(block.bytes + kColumnSlotsOffset + column * 4) != 0;
}

int ReadColumnRecord(const StorageBlock& block, uint32_t* position, ColumnRecord* record) {
    uint32_t length = RecordLength(block, *position, kColumnRecordHeader);
    const uint8_t* bytes = block.bytes + *position;
    // The length is tested first, because the tag may be read only when the record fits.
    if (length == 0 || !IsTag(bytes + 4, "COLM")) return QM_ERR_FORMAT;
    record->first_chunk = Read16(bytes + 8);
    record->last_chunk = Read16(bytes + 10);
    // A record of 28 bytes has (28 - 12) / 4 = 4 slots; leftover bytes too few for a slot are
    // ignored.
    record->slot_capacity = (length - kColumnRecordHeader) / 4;
    record->slots = bytes + kColumnRecordHeader;
    *position += length;
    return QM_OK;
}

// The slot must be below slot_capacity; this is left to the caller.
bool ChunkPresent(const ColumnRecord& record, uint32_t slot) { return Read32(record.slots + slot * 4) != 0; }

int ReadChunkRecord(const StorageBlock& block, uint32_t* position, ChunkRecord* chunk, bool* column_ends) {
    *column_ends = false;
    // This comes before the length check because a column record may be shorter than the smallest
    // chunk record and would be refused there.
    if (*position <= block.length && block.length - *position >= kRecordHeader &&
        IsTag(block.bytes + *position + 4, "COLM")) {
        *column_ends = true;
        return QM_OK;
    }
    uint32_t length = RecordLength(block, *position, kChunkRecordHeader);
    chunk->cut_short = false;
    if (length == 0 && block.cut_short) {
        const uint32_t left = block.length - *position;
        // The offset table must have arrived whole. If a record claims 500 bytes and 300 are left,
        // it is taken with 300 and a size of 296; with 100 left it is a format error.
        chunk->cut_short = ClaimedLength(block, *position, kChunkRecordHeader) > left && left >= kChunkRecordHeader;
        if (chunk->cut_short) length = left;
    }
    const uint8_t* bytes = block.bytes + *position;
    if (length == 0 || !IsTag(bytes + 4, "CHNK")) return QM_ERR_FORMAT;
    chunk->tag = bytes + 4;
    chunk->size = length - 4;
    chunk->value_count = Read16(bytes + kValueCountOffset);
    if (chunk->value_count > kSlotsPerChunk) return QM_ERR_FORMAT;
    *position += length;
    return QM_OK;
}

const uint8_t* ChunkValue(const ChunkRecord& chunk, uint32_t slot, uint32_t* available, bool* out_of_range) {
    *out_of_range = false;
    // Offsets sit 16 bytes into the record, which is 12 past the tag, so slot 5 is read at tag +
    // 22. The slot must be below kSlotsPerChunk to stay inside the table.
    uint16_t offset = Read16(chunk.tag + kValueOffsetsOffset - 4 + slot * 2);
    if (offset == 0) return nullptr;
    if (offset >= chunk.size) {
        *out_of_range = true;
        return nullptr;
    }
    *available = chunk.size - offset;
    // At least 1 byte is available here, but perhaps fewer than the value needs, so the decoder
    // has to check.
    return chunk.tag + offset;
}

}  // namespace cells
