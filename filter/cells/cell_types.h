// The records the cell readers build and the table writer reads: stored cells,
// database field definitions and cell formats.
#ifndef QM_FILTER_CELLS_CELL_TYPES_H
#define QM_FILTER_CELLS_CELL_TYPES_H

#include <cstdint>

// Cell kinds. Spreadsheet cells use 0 to 6, database cells 11 to 16; a
// formula never stays a formula, it takes the kind of its result.
enum CellKind : int8_t {
    kCellSmallInteger = 0,
    kCellInteger = 1,
    kCellReal = 2,
    kCellText = 3,
    kCellFormula = 4,
    kCellBoolean = 5,
    kCellError = 6,
    kCellVariantNumber = 11,
    kCellCalculatedNumber = 12,
    kCellDate = 13,
    kCellTime = 14,
    kCellNumber = 15,
    kCellDatabaseText = 16,
};

// A cell list is a head node (allocated with the context, holding no cell)
// whose next_column leads to the first cell of the lowest stored column. The
// first cells of the columns are chained by next_column in increasing column
// order, and each column's cells by next_in_column in increasing row order.
// Only cells that hold a value are ever linked. The head's present flag
// records that its table has been written with some text, so that a table
// written after it starts on a new line.
struct CellNode {
    uint16_t row;     // spreadsheet row, or the record's position in the record list
    uint16_t column;  // spreadsheet column, or the database field index
    int16_t style;    // finds the cell's format through the StyleMap
    int8_t kind;      // CellKind
    uint8_t present;  // 1 when the node holds a value to write
    double value;
    char* text;  // owned, NUL-terminated; text kinds only
    CellNode* next_column;
    CellNode* next_in_column;
};

// Field types of a database field definition.
enum FieldType : uint8_t {
    kFieldText = 0,
    kFieldNumber = 1,
    kFieldDate = 2,
    kFieldTime = 3,
    kFieldChoice = 4,
    kFieldCheckBox = 5,
    kFieldChoiceB = 6,
    kFieldCalculated = 7,
    kFieldCalculatedB = 8,
};

inline constexpr int kMaxFieldNameLength = 63;

struct FieldDef {
    uint8_t name_length;
    char name[kMaxFieldNameLength + 1];
    uint8_t type;            // FieldType
    uint8_t result_type;     // calculated fields: 0 or 1 number, 2 date, 3 time
    uint8_t flags;           // bit 7 asks, with variant 8, for a second extra-data block
    uint8_t variant;         // 7 on a number field gives kCellVariantNumber
    uint16_t format_number;  // style number for this field's values
    uint32_t extra_length;   // extra data read after the definitions, length words included
    uint32_t items_length;   // choice fields: the item list, each a length byte and its text
    uint8_t* items;          // owned
};

// One entry of the cell format table.
struct CellFormat {
    uint8_t reserved[4];
    uint8_t kind;  // 0 general ... 17, see value_format.h
    uint8_t decimals;
    uint8_t thousands;    // non-zero: group integer digits in threes
    uint8_t parentheses;  // non-zero: negative numbers in parentheses
};
static_assert(sizeof(CellFormat) == 8, "cell format table entries are 8 bytes");

#endif
