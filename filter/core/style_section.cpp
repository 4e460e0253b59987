/*
 * Reads the style section front to back through one reused buffer: first a prelude, then
 * length-prefixed blocks told apart by the tag at byte 12. The first of these must be the STYL
 * block, from which the style map is built and handed to the context. Later blocks are passed over
 * until a NAME block ends the section or, in spreadsheets and databases, a CELL block goes to the
 * cell format reader, whose result becomes the section's.
 */
#include "filter/core/style_section.h"

#include "contracts/result_codes.h"
#include "filter/cells/cells.h"
#include "filter/core/cdr_array.h"
#include "filter/core/input.h"

namespace {

constexpr int32_t kLongestLeadingBlock = 8191;
constexpr int kMostTaggedBlocks = 256;
constexpr uint32_t kTagOffset = 12;

// STYL block layout.
constexpr uint32_t kStyleCountOffset = 0;
constexpr uint32_t kStyleSizeOffset = 6;
constexpr uint32_t kStyleHeaderSizeOffset = 8;  // the entries start 12 bytes after this word's value
constexpr uint32_t kStyleIndexOffset = 8;
constexpr uint32_t kStyleValueOffset = 20;
constexpr uint32_t kStyleEntryFields = kStyleValueOffset + 2;

// A leading block's bytes are read only when its length is 1 to 8191.
void ReadLeadingData(FilterContext* context, WorkBuffer& buffer, int32_t length, bool* failed) {
    if (length >= 1 && length <= kLongestLeadingBlock && ReadBytes(context, buffer.data(), length) < 1) *failed = true;
}

// A length word and its block; gives the length, -1 when the word could not be read.
[[nodiscard]] int32_t ReadLeadingBlock(FilterContext* context, WorkBuffer& buffer, bool* failed) {
    uint8_t word[4];
    if (ReadBytes(context, word, 4) < 4) {
        *failed = true;
        return -1;
    }
    const int32_t length = Read32(word);
    ReadLeadingData(context, buffer, length, failed);
    return length;
}

[[nodiscard]] bool LastFourAre(const WorkBuffer& buffer, int32_t length, const char* tag) {
    // Longer blocks were not read into the buffer, so its bytes would belong to something else. A
    // block of 20 bytes is tested at bytes 16 to 19.
    return length >= 4 && length <= kLongestLeadingBlock && IsTag(buffer.data() + length - 4, tag);
}

// Everything before the first tagged block. A failed read there does not
// stop the reading at once, a missing "HDNI" does; 0 or 3000.
[[nodiscard]] int ReadSectionPrelude(FilterContext* context, WorkBuffer& buffer) {
    bool failed = false;
    (void)ReadLeadingBlock(context, buffer, &failed);
    uint8_t word[4];
    if (ReadBytes(context, word, 4) < 4 || !IsTag(word, "HDNI")) return QM_ERR_FORMAT;
    if (ReadLeadingBlock(context, buffer, &failed) <= 0) failed = true;
    if (ReadBytes(context, word, 4) < 4) {
        failed = true;
    } else if (!IsTag(word, "STYL")) {
        // Up to two blocks, the last one ending with the tag.
        const int32_t length = Read32(word);
        ReadLeadingData(context, buffer, length, &failed);
        if (!LastFourAre(buffer, length, "STYL")) (void)ReadLeadingBlock(context, buffer, &failed);
    }
    if (SkipBytes(context, 8) != QM_OK) failed = true;
    return failed ? QM_ERR_FORMAT : QM_OK;
}

[[nodiscard]] int ReadTaggedBlocks(FilterContext* context, WorkBuffer& buffer) {
    for (int block = 0;; ++block) {
        uint8_t word[4];
        // Block 0 is the style block, so up to 256 more may follow it.
        if (block > kMostTaggedBlocks || ReadBytes(context, word, 4) < 4) return QM_ERR_FORMAT;
        const int32_t length = Read32(word);
        if (length <= 0) return QM_ERR_FORMAT;
        const int32_t got = ReadGrowing(context, buffer, 0, length);
        if (got < 0) return QM_ERR_NO_MEMORY;
        if (got < length) return QM_ERR_FORMAT;
        const auto tagged = [&](const char* tag) {
            // The tag takes bytes 12 to 15; a block shorter than 16 must not be matched against
            // leftovers of the block before.
            return length >= static_cast<int32_t>(kTagOffset + 4) && IsTag(buffer.data() + kTagOffset, tag);
        };
        if (block == 0) {
            if (!tagged("STYL")) return QM_ERR_FORMAT;
            if (const int result = ReadStyleMap(context, buffer.data(), length); result != QM_OK) return result;
            continue;
        }
        const bool has_cells = context->document_kind == kKindSpreadsheet || context->document_kind == kKindDatabase;
        if (has_cells && tagged("CELL")) return cells::ReadCellFormatList(context, buffer.data(), length);
        if (tagged("NAME")) return QM_OK;
    }
}

}  // namespace

int ReadStyleSection(FilterContext* context) {
    WorkBuffer buffer;
    // Prelude blocks are read into this buffer without growing it, so kWorkBufferSize must not
    // fall below kLongestLeadingBlock.
    if (!buffer.Allocate(kWorkBufferSize)) return QM_ERR_NO_MEMORY;
    if (const int result = ReadSectionPrelude(context, buffer); result != QM_OK) return result;
    return ReadTaggedBlocks(context, buffer);
}

int ReadStyleMap(FilterContext* context, const uint8_t* block, int32_t length) {
    if (length < static_cast<int32_t>(kStyleHeaderSizeOffset + 2)) return QM_ERR_FORMAT;
    const uint32_t entry_count = Read16(block + kStyleCountOffset);
    const uint32_t entry_size = Read16(block + kStyleSizeOffset);
    // The entries follow a header whose size the block gives (74 bytes in
    // version 6, 68 in version 5).
    const uint64_t first_entry = 12 + uint64_t{Read16(block + kStyleHeaderSizeOffset)};
    const uint64_t end = static_cast<uint64_t>(length);
    // The sums are made in 64 bits so that they cannot wrap. A header word of 100 puts the first
    // entry at 112, and three 30-byte entries then need a block of at least 202 bytes.
    if (first_entry > end || first_entry + uint64_t{entry_count} * entry_size > end) return QM_ERR_FORMAT;

    CdrArray<uint16_t> map;
    if (!map.Allocate(entry_count)) return QM_ERR_NO_MEMORY;
    for (uint32_t k = 0; k < entry_count; ++k) {
        const uint64_t entry = first_entry + uint64_t{k} * entry_size;
        // The entry size comes from the block and may be under 22, so the fields of the last
        // entries can reach past the end even when the table itself fits.
        if (entry + kStyleEntryFields > end) return QM_ERR_FORMAT;
        const uint16_t index = Read16(block + entry + kStyleIndexOffset);
        // Indexes may exceed the entry count: index 40 in a table of three entries grows the map
        // to 41. For a repeated index the last entry wins.
        if (index >= map.size() && !map.Grow(uint32_t{index} + 1)) return QM_ERR_NO_MEMORY;
        map[index] = Read16(block + entry + kStyleValueOffset);
    }
    // The old map is freed only now, so a failure above leaves it in place. The count is taken
    // before Release gives the array away.
    CdrFree(context->style_map);
    context->style_map_count = static_cast<int32_t>(map.size());
    context->style_map = map.Release();
    return QM_OK;
}
