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
    // 5 to 13: dates.
    kFormatDateShort = 5,             // yy.mm.dd
    kFormatDateLong = 6,              // year, month and day with their Japanese signs
    kFormatDateLongAlike = 7,         // the same form as 6
    kFormatDateLongShortWeekday = 8,  // the same and the weekday's short name
    kFormatDateLongFullWeekday = 9,   // ... its full name
    kFormatDateEraLetter = 10,        // the era's letter, year of the era, month, day
    kFormatDateEra = 11,              // the era's name and the same with their signs
    kFormatDateEraShortWeekday = 12,  // ... and the weekday's short name
    kFormatDateEraFullWeekday = 13,   // ... its full name
    kFormatDateLast = kFormatDateEraFullWeekday,
    // 14 to 17: times of day.
    kFormatTime12 = 14,         // h:mm AM/PM
    kFormatTime12Seconds = 15,  // h:mm:ss AM/PM
    kFormatTime24 = 16,         // h:mm
    kFormatTime24Seconds = 17,  // h:mm:ss
    kFormatLastKind = kFormatTime24Seconds,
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
