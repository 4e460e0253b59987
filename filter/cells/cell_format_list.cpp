// The "CELL" record of the style section: the cell format table.
#include <cstring>

#include "contracts/result_codes.h"
#include "filter/cells/cell_tables.h"
#include "filter/cells/cells.h"
#include "filter/core/cdr_array.h"
#include "filter/core/input.h"

namespace cells {
namespace {

// Offsets within the record's data (after its length word).
constexpr int32_t kShortestRecord = 22;
constexpr uint32_t kCountOffset = 0;
constexpr uint32_t kEntrySizeOffset = 6;
constexpr uint32_t kFirstEntry = 28;
// Within an entry.
constexpr uint32_t kKindOffset = 4;
constexpr uint32_t kDecimalsOffset = 5;
constexpr uint32_t kThousandsOffset = 8;
constexpr uint32_t kParenthesesOffset = 9;
constexpr uint32_t kEntryBytesKept = kParenthesesOffset + 1;

}  // namespace

// The new table is built aside and replaces the old one only at the end, so a record that is too
// short or a failed allocation leaves the previous formats in place. A record of 22 to 27 bytes
// can succeed only with a count of 0, because the first entry starts at 28.
int ReadCellFormatList(FilterContext* context, const uint8_t* record, int32_t length) {
    if (length < kShortestRecord) return QM_ERR_FORMAT;
    const uint32_t count = Read16(record + kCountOffset);
    const uint32_t entry_size = Read16(record + kEntrySizeOffset);
    CdrArray<CellFormat> formats;
    if (!formats.Allocate(count)) return QM_ERR_NO_MEMORY;
    int code = 0;
    uint32_t kept = 0;
    for (; kept < count; ++kept) {
        const uint64_t entry = kFirstEntry + uint64_t{kept} * entry_size;
        // Only the ten bytes used here must lie inside the record. With an entry size of 12, entry
        // 2 starts at 52 and needs a length of at least 62.
        if (entry + kEntryBytesKept > static_cast<uint64_t>(length)) {
            code = QM_ERR_FORMAT;
            break;
        }
        const uint8_t* bytes = record + entry;
        CellFormat& format = formats[kept];
        std::memcpy(format.reserved, bytes, sizeof format.reserved);
        format.kind = bytes[kKindOffset];
        format.decimals = bytes[kDecimalsOffset];
        format.thousands = bytes[kThousandsOffset];
        format.parentheses = bytes[kParenthesesOffset];
    }
    // The entries read before an error stay.
    CellTables& tables = TablesOf(context);
    CdrFree(tables.cell_formats);
    tables.cell_formats = formats.Release();
    // The count is of entries actually filled, not the one the record claims, so readers of the
    // table stay within valid entries after a break.
    tables.cell_format_count = static_cast<int32_t>(kept);
    return code;
}

}  // namespace cells
