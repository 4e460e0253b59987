// Spreadsheet zones: blocks 1 and 2 (unused), then block 3, the storage block
// whose chunks hold the cell records.
#include <algorithm>

#include "builder/byte_writer.h"
#include "builder/storage_block.h"

namespace awbuilder {
namespace {

constexpr size_t kLongestShortText = 255;
constexpr uint8_t kFormulaKind = 4;

// AppleWorks keeps cell values at even lengths.
Bytes Padded(Bytes bytes) {
    if (bytes.size() % 2) bytes.push_back(0);
    return bytes;
}

// Length word (the value's size + 4), kind, an unused byte, style, value.
Bytes CellRecord(const Cell& cell) {
    Bytes record;
    ByteWriter out(record);
    out.U16(static_cast<uint16_t>(cell.value.bytes.size() + 4));
    out.U8(cell.value.kind);
    out.U8(0);
    out.U16(cell.style);
    out.Append(cell.value.bytes);
    return record;
}

// A length byte and the text.
Bytes ShortText(std::string_view text) {
    text = text.substr(0, std::min(text.size(), kLongestShortText));
    Bytes bytes{static_cast<uint8_t>(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

}  // namespace

CellValue RawCell(uint8_t kind, Bytes bytes) {
    CellValue value;
    value.kind = kind;
    value.bytes = std::move(bytes);
    return value;
}

CellValue SmallIntegerCell(int16_t value) {
    Bytes bytes;
    ByteWriter(bytes).U16(static_cast<uint16_t>(value));
    return RawCell(0, bytes);
}

CellValue IntegerCell(int32_t value) {
    Bytes bytes;
    ByteWriter(bytes).U32(static_cast<uint32_t>(value));
    return RawCell(1, bytes);
}

CellValue RealCell(double value) { return RawCell(2, ExtendedNumber(value)); }
CellValue TextCell(std::string_view text) { return RawCell(3, Padded(ShortText(text))); }
CellValue BooleanCell(uint8_t value) { return RawCell(5, Padded({value})); }
CellValue ErrorCell(uint8_t number) { return RawCell(6, Padded({number})); }

// Result type, an unused byte, formula length, an unused byte, the formula,
// then the result as its own cell kind stores it.
CellValue FormulaCell(const CellValue& result, Bytes formula) {
    Bytes bytes{result.kind, 0, static_cast<uint8_t>(formula.size()), 0};
    bytes.insert(bytes.end(), formula.begin(), formula.end());
    bytes.insert(bytes.end(), result.bytes.begin(), result.bytes.end());
    return RawCell(kFormulaKind, Padded(std::move(bytes)));
}

Spreadsheet& Spreadsheet::Set(uint16_t row, uint8_t column, CellValue value, uint16_t style) {
    cells.push_back(Cell{row, column, std::move(value), style});
    return *this;
}

Zone SpreadsheetZone(const Spreadsheet& sheet) {
    StoredColumns columns;
    uint16_t highest_column = 0;
    uint16_t highest_row = 0;
    for (const Cell& cell : sheet.cells) {
        columns[cell.column][cell.row] = CellRecord(cell);
        highest_column = std::max<uint16_t>(highest_column, cell.column);
        highest_row = std::max(highest_row, cell.row);
    }
    Zone zone;
    zone.entry.type = ZoneType::Spreadsheet;
    ByteWriter out(zone.data);
    out.Block({});
    out.Block(Bytes(12));
    out.Append(
        StorageBlock(columns, sheet.highest_column.value_or(highest_column), sheet.highest_row.value_or(highest_row)));
    return zone;
}

}  // namespace awbuilder
