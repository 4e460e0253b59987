/*
 * Serialises a sparse map of value records into one length-prefixed byte block. StorageBlock marks
 * the occupied columns in a fixed table, then hands each non-empty column to WriteColumn, which
 * lists its chunks and passes the occupied ones to WriteChunk. Columns and rows come out in
 * ascending order because both maps are sorted.
 */
#include "builder/storage_block.h"

#include "builder/byte_writer.h"

namespace awbuilder {
namespace {

constexpr uint32_t kColumnTableSize = 1032;  // "CTAB", two words and 256 slots
constexpr size_t kColumnSlots = 256;
constexpr uint32_t kChunkRows = 64;
constexpr size_t kChunkHeaderSize = 16;  // size, tag, count, 6 unused bytes
constexpr size_t kTagOffset = 4;         // value offsets count from the chunk's tag
// Slots only need to be non-zero; AppleWorks keeps memory addresses in them.
constexpr uint32_t kPresent = 1;

// The key's quotient by 64 picks the chunk and the remainder the slot: key 130 falls in chunk 2,
// slot 2.
void WriteChunk(const std::map<uint32_t, Bytes>& values, uint32_t chunk, ByteWriter& out) {
    std::vector<const Bytes*> slots(kChunkRows, nullptr);
    uint16_t count = 0;
    for (auto it = values.lower_bound(chunk * kChunkRows); it != values.end() && it->first / kChunkRows == chunk;
         ++it) {
        slots[it->first % kChunkRows] = &it->second;
        ++count;
    }
    Bytes record;
    ByteWriter chunk_out(record);
    chunk_out.U32(0);  // the size, set below
    chunk_out.Append("CHNK");
    chunk_out.U16(count);
    chunk_out.Zeros(6 + 2 * kChunkRows);
    for (size_t slot = 0; slot < kChunkRows; ++slot) {
        if (!slots[slot]) continue;
        // Offsets are 16-bit and skip the size word: the first value starts at byte 144, after 16
        // header bytes and 128 of offsets, so 140 is stored. A slot without a value keeps 0.
        chunk_out.PutU16(kChunkHeaderSize + 2 * slot, static_cast<uint16_t>(record.size() - kTagOffset));
        chunk_out.Append(*slots[slot]);
        if (record.size() % 2) chunk_out.U8(0);  // values start on even offsets, as AppleWorks writes them
    }
    chunk_out.PutU32(0, static_cast<uint32_t>(record.size() - 4));
    out.Append(record);
}

// Needs at least one value, since it reads both ends of the map. Keys 70 and 200 give chunks 1 to
// 3 with chunk 2 marked absent, and a size word of 8 + 4 * 3 = 20.
void WriteColumn(const std::map<uint32_t, Bytes>& values, ByteWriter& out) {
    const uint32_t first = values.begin()->first / kChunkRows;
    const uint32_t last = values.rbegin()->first / kChunkRows;
    std::vector<bool> present(last - first + 1, false);
    for (const auto& [row, value] : values) present[row / kChunkRows - first] = true;

    out.U32(static_cast<uint32_t>(8 + 4 * present.size()));
    out.Append("COLM");
    out.U16(static_cast<uint16_t>(first));
    out.U16(static_cast<uint16_t>(last));
    for (bool chunk : present) out.U32(chunk ? kPresent : 0);
    for (uint32_t chunk = first; chunk <= last; ++chunk) {
        if (present[chunk - first]) WriteChunk(values, chunk, out);
    }
}

}  // namespace

Bytes StorageBlock(const StoredColumns& columns, uint16_t highest_column, uint16_t highest_row) {
    Bytes block;
    ByteWriter out(block);
    out.U32(0);  // the length, set below
    out.Zeros(2);
    out.U32(kColumnTableSize);
    out.Append("CTAB");
    out.U16(highest_column);
    out.U16(highest_row);
    for (size_t slot = 0; slot < kColumnSlots; ++slot) {
        const auto column = columns.find(static_cast<uint8_t>(slot));
        out.U32(column != columns.end() && !column->second.empty() ? kPresent : 0);
    }
    // Must skip the same empty columns as the table above, or slots and column records would
    // disagree.
    for (const auto& [column, values] : columns) {
        if (!values.empty()) WriteColumn(values, out);
    }
    out.PutU32(0, static_cast<uint32_t>(block.size()));
    return block;
}

}  // namespace awbuilder
