/*
 * Reads one zone block at a time into a single reused buffer, the length word first and the data
 * behind it, so Allocate must succeed first and each ReadLength overwrites the block before it.
 */
#include "filter/cells/zone_blocks.h"

#include "contracts/result_codes.h"
#include "filter/core/input.h"
#include "filter/core/zone_tags.h"

namespace cells {

int ZoneBlockReader::Allocate() { return buffer_.Allocate(kWorkBufferSize) ? QM_OK : QM_ERR_NO_MEMORY; }

ZoneResult ZoneBlockReader::ReadLength(int32_t* length) {
    block_length_ = 4;
    cut_short_ = false;
    if (ReadBytes(context_, buffer_.data(), 4) < 4) return QM_ERR_FORMAT;
    if (const ZoneEnd tag = ZoneTagAt(context_, buffer_.data()); tag != ZoneEnd::None) return tag;
    *length = Read32(buffer_.data());
    return QM_OK;
}

int ZoneBlockReader::ReadData(int32_t length, bool counts_own_word) {
    if (length < 0) return QM_ERR_FORMAT;
    if (counts_own_word && length > 0) {
        // A length below its own four bytes describes no block at all.
        if (length < 4) return QM_ERR_FORMAT;
        length -= 4;
    }
    int32_t got = ReadGrowing(context_, buffer_, 4, length);
    if (got < 0) return QM_ERR_NO_MEMORY;
    block_length_ = 4 + static_cast<uint32_t>(got);
    // Too little data is no error: 60 of 100 bytes give a block length of 64 and set cut_short_.
    cut_short_ = got < length;
    return QM_OK;
}

}  // namespace cells
