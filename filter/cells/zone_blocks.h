// The block sequence of spreadsheet and database zones: each block a 32-bit
// length and that many bytes, until the tag that starts the next zone or
// ends the zone list stands where a length should be.
#ifndef QM_FILTER_CELLS_ZONE_BLOCKS_H
#define QM_FILTER_CELLS_ZONE_BLOCKS_H

#include <cstdint>

#include "filter/cells/storage_block.h"
#include "filter/core/cdr_array.h"
#include "filter/core/context.h"
#include "filter/core/zone_reader.h"

namespace cells {

// Zones hold at most this many blocks.
inline constexpr int kMostZoneBlocks = 256;

class ZoneBlockReader {
public:
    explicit ZoneBlockReader(FilterContext* context) : context_(context) {}

    // 0 or 12.
    [[nodiscard]] int Allocate();
    // Inside the zone with the block's length word, NextZone or ZonesEnd at
    // a tag, 3000 on a failed read.
    ZoneResult ReadLength(int32_t* length);
    // Reads the block's data: length bytes, or length - 4 for a block whose
    // length counts its own word. 0, 12 or 3000. A short read keeps what arrived.
    [[nodiscard]] int ReadData(int32_t length, bool counts_own_word);
    // The block just read, its length word included.
    StorageBlock block() const { return {buffer_.data(), block_length_, cut_short_}; }
    uint32_t data_length() const { return block_length_ - 4; }

private:
    FilterContext* context_;
    WorkBuffer buffer_;
    uint32_t block_length_ = 4;
    bool cut_short_ = false;
};

}  // namespace cells

#endif
