// The style map of the style section's "STYL" block: the value of each style
// index, which number formats are looked up by.
#include "contracts/result_codes.h"
#include "filter/cells/cell_tables.h"
#include "filter/cells/cells.h"
#include "filter/core/cdr_array.h"
#include "filter/core/input.h"

namespace cells {
namespace {

// STYL block layout.
constexpr uint32_t kStyleCountOffset = 0;
constexpr uint32_t kStyleSizeOffset = 6;
// The entries start kEntriesAfterHeaderSize bytes after this word's value.
constexpr uint32_t kStyleHeaderSizeOffset = 8;
constexpr uint32_t kEntriesAfterHeaderSize = 12;
constexpr uint32_t kStyleIndexOffset = 8;
constexpr uint32_t kStyleValueOffset = 20;
constexpr uint32_t kStyleEntryFields = kStyleValueOffset + 2;

}  // namespace

int ReadStyleMap(FilterContext* context, const uint8_t* block, int32_t length) {
    if (length < static_cast<int32_t>(kStyleHeaderSizeOffset + 2)) return QM_ERR_FORMAT;
    const uint32_t entry_count = Read16(block + kStyleCountOffset);
    const uint32_t entry_size = Read16(block + kStyleSizeOffset);
    // The entries follow a header whose size the block gives (74 bytes in
    // version 6, 68 in version 5).
    const uint64_t first_entry = kEntriesAfterHeaderSize + uint64_t{Read16(block + kStyleHeaderSizeOffset)};
    const uint64_t end = static_cast<uint64_t>(length);
    if (first_entry > end || first_entry + uint64_t{entry_count} * entry_size > end) return QM_ERR_FORMAT;

    CdrArray<uint16_t> map;
    if (!map.Allocate(entry_count)) return QM_ERR_NO_MEMORY;
    for (uint32_t k = 0; k < entry_count; ++k) {
        const uint64_t entry = first_entry + uint64_t{k} * entry_size;
        if (entry + kStyleEntryFields > end) return QM_ERR_FORMAT;
        const uint16_t index = Read16(block + entry + kStyleIndexOffset);
        if (index >= map.size() && !map.Grow(uint32_t{index} + 1)) return QM_ERR_NO_MEMORY;
        map[index] = Read16(block + entry + kStyleValueOffset);
    }
    CellTables& tables = TablesOf(context);
    CdrFree(tables.style_map);
    tables.style_map_count = static_cast<int32_t>(map.size());
    tables.style_map = map.Release();
    return QM_OK;
}

}  // namespace cells
