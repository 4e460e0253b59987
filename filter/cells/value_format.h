// Turns a cell's numeric value into the text the table shows, by its cell format.
#ifndef QM_FILTER_CELLS_VALUE_FORMAT_H
#define QM_FILTER_CELLS_VALUE_FORMAT_H

#include <cstdint>

#include "filter/cells/cell_types.h"

namespace cells {

// Format kinds of a CellFormat.
enum FormatKind : uint8_t {
    kFormatGeneral = 0,
    kFormatCurrency = 1,
    kFormatPercent = 2,
    kFormatScientific = 3,
    kFormatFixed = 4,
    kFormatDateShort = 5,  // 5 to 13: date forms, Western and Japanese
    kFormatDateLast = 13,
    kFormatTime12 = 14,    // 14 to 17: times of day
    kFormatLastKind = 17,
};

// A formatted value holds at most this many characters...
inline constexpr int kMaxFormattedLength = 49;
// ...and is handed out with its two quotes and a terminator.
inline constexpr int kFormattedValueCapacity = kMaxFormattedLength + 3;

// What a document says about formats: the StyleMap (style number to cell
// format index) and the cell format table.
struct FormatTables {
    bool has_style_map;
    const uint16_t* style_map;
    int32_t style_count;
    const CellFormat* formats;
    int32_t format_count;
};

// The format a style number stands for; the general format where the
// document gives none.
CellFormat LookUpCellFormat(const FormatTables& tables, int32_t style);

struct ValueToFormat {
    double value;
    int cell_kind;
    bool in_database;  // database cells read some format kinds differently
    bool quoted;
};

// Writes the value, in quotes when asked, NUL-terminated, into out.
// 0, or 3000 when the format kind is unknown or the text would pass 49 characters.
[[nodiscard]] int FormatValue(const ValueToFormat& value, const CellFormat& format,
                              char (&out)[kFormattedValueCapacity]);

}  // namespace cells

#endif
