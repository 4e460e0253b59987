// The bytes of spreadsheet and database zones, from a description, for the
// cell reader tests: what follows a zone's directory entry up to the next tag.
#ifndef QM_TESTS_FILTER_CELLS_CELL_ZONE_BYTES_H
#define QM_TESTS_FILTER_CELLS_CELL_ZONE_BYTES_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cell_test {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& bytes, uint32_t value);
void Put32(Bytes& bytes, uint32_t value);
void Put16At(Bytes& bytes, size_t offset, uint32_t value);
void Put32At(Bytes& bytes, size_t offset, uint32_t value);
void Append(Bytes& bytes, const Bytes& more);
void AppendText(Bytes& bytes, const std::string& text);
Bytes Block(const Bytes& data);  // a length word and the data

Bytes Extended(double value);  // the 10-byte number

// --- Storage blocks: a column table, then per column a COLM record and its CHNK records ---

struct StoredValue {
    uint16_t column;
    uint32_t row;       // spreadsheet row, or database record number
    Bytes record;       // the cell or value record as it stands in the chunk
};

struct StorageOptions {
    uint16_t highest_column = 0;
    uint16_t highest_row = 0;
};

// The block with its length word; the word counts itself.
Bytes StorageBlock(const std::vector<StoredValue>& values, const StorageOptions& options = {});

// --- Spreadsheet cells (the record at a cell offset) ---

Bytes SmallIntegerCell(int16_t value, uint16_t style = 0);
Bytes IntegerCell(int32_t value, uint16_t style = 0);
Bytes RealCell(double value, uint16_t style = 0);
Bytes TextCell(const std::string& text, uint16_t style = 0);
Bytes BooleanCell(uint8_t value);
Bytes ErrorCell(uint8_t number);
Bytes FormulaCell(uint8_t result_type, const Bytes& result, uint16_t style = 0);
Bytes CellRecord(uint8_t kind, const Bytes& value, uint16_t style = 0);

// Blocks 1 to 3 of a spreadsheet zone, block 3 being the storage block.
Bytes SpreadsheetZone(const Bytes& storage_block);

// --- Databases ---

struct Field {
    std::string name;
    uint8_t type = 0;
    uint8_t result_type = 0;
    uint8_t variant = 0;
    uint8_t flags = 0;
    std::vector<Bytes> extra;  // the data of each extra-data block
};

Bytes ChoiceItems(const std::vector<std::string>& items);

// Value records.
Bytes TextValue(const std::string& text);
Bytes NumberValue(double value);
Bytes CalculatedNumber(double value);
Bytes CalculatedText(const std::string& text, uint16_t record_word = 3);

struct Database {
    std::vector<Field> fields;
    std::vector<StoredValue> values;       // column = field index, row = record number
    std::vector<uint16_t> record_order;    // record numbers by position
    std::map<uint16_t, uint16_t> formats;  // field index to format number
    uint16_t pairs = 1;                    // E of block 5
    bool storage_in_block_3 = false;       // leave block 3 out: a long block 3 is the storage block
};

Bytes DatabaseZone(const Database& database);

}  // namespace cell_test

#endif
