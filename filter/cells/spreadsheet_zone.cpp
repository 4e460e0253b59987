// The spreadsheet zone: its block 3 holds the cells, column by column in
// chunks of 64 rows.
#include <cstring>
#include <iterator>

#include "contracts/result_codes.h"
#include "filter/cells/cell_list.h"
#include "filter/cells/cell_tables.h"
#include "filter/cells/cells.h"
#include "filter/cells/extended_number.h"
#include "filter/cells/zone_blocks.h"
#include "filter/core/input.h"

namespace cells {
namespace {

constexpr int kStorageBlock = 3;
constexpr uint32_t kLastColumn = kColumnSlotCount - 1;
constexpr uint32_t kLastRow = 65535;
// Rows are 16-bit: chunks from this one on would hold rows past kLastRow.
constexpr uint32_t kChunkLimit = (kLastRow + 1) / kSlotsPerChunk;

// Cell record: length word, kind, a byte, style, then the value.
constexpr uint32_t kCellKindOffset = 2;
constexpr uint32_t kStyleOffset = 4;
constexpr uint32_t kCellValueOffset = 6;
// A formula's value: result type, a byte, formula length, a byte, the formula, the result.
constexpr uint32_t kFormulaLengthOffset = 2;
constexpr uint32_t kFormulaOffset = 4;

const char* ErrorText(uint8_t number) {
    static constexpr const char* kTexts[] = {"#ERROR!", "#N/A!", "#DIV/0!", "#VALUE!", "#NUM!",
                                             "#REF!",   "#ARG!", "#USER!",  "#DATE!",  "#TIME!"};
    return kTexts[number < std::size(kTexts) ? number : 0];
}

[[nodiscard]] int SetText(CellNode* cell, const char* text) {
    return SetCellText(cell, text, static_cast<uint32_t>(std::strlen(text)));
}

// A value of the given kind (a cell kind, or a formula's result type), of
// which available bytes lie inside the chunk.
[[nodiscard]] int DecodeTypedValue(int kind, const uint8_t* value, uint32_t available, CellNode* cell) {
    cell->kind = static_cast<int8_t>(kind);
    switch (kind) {
        case kCellSmallInteger:
            if (available < 2) return QM_ERR_FORMAT;
            cell->value = static_cast<int16_t>(Read16(value));
            return QM_OK;
        case kCellInteger:
            if (available < 4) return QM_ERR_FORMAT;
            cell->value = Read32(value);
            return QM_OK;
        case kCellReal:
            if (available < kExtendedNumberSize) return QM_ERR_FORMAT;
            cell->value = ReadExtendedNumber(value);
            return QM_OK;
        case kCellText:
            if (available < 1 || available - 1 < value[0]) return QM_ERR_FORMAT;
            return SetCellText(cell, reinterpret_cast<const char*>(value + 1), value[0]);
        case kCellBoolean:
            if (available < 1) return QM_ERR_FORMAT;
            return SetText(cell, value[0] ? "TRUE" : "FALSE");
        case kCellError:
            if (available < 1) return QM_ERR_FORMAT;
            return SetText(cell, ErrorText(value[0]));
        default: return QM_ERR_FORMAT;
    }
}

[[nodiscard]] int DecodeCell(const uint8_t* record, uint32_t available, CellNode* cell) {
    const uint8_t kind = record[kCellKindOffset];
    const uint8_t* value = record + kCellValueOffset;
    available -= kCellValueOffset;
    if (kind == kCellReal && Read16(record) > kExtendedNumberSize + 4) return QM_ERR_FORMAT;
    if (kind != kCellFormula) return DecodeTypedValue(kind, value, available, cell);
    if (available < kFormulaOffset) return QM_ERR_FORMAT;
    const uint32_t result = kFormulaOffset + value[kFormulaLengthOffset];
    if (result > available) return QM_ERR_FORMAT;
    // Only the result is kept: the cell takes the result's kind.
    return DecodeTypedValue(value[0], value + result, available - result, cell);
}

class SpreadsheetStorage {
public:
    SpreadsheetStorage(CellTables& tables, const StorageBlock& block) : tables_(tables), block_(block) {}

    [[nodiscard]] int Read() {
        if (const int code = CheckColumnTable(block_); code != QM_OK) return code;
        const uint32_t highest_column = HighestColumn(block_);
        if (highest_column > kLastColumn) return QM_ERR_FORMAT;
        const uint32_t highest_row = HighestRow(block_);
        const uint16_t row_count = static_cast<uint16_t>(highest_row < kLastRow ? highest_row + 1 : kLastRow);

        // A frame after a database zone keeps its own list, written after the database table.
        CellNode* head = tables_.primary;
        if (tables_.database_zone_order != 0) {
            if (!tables_.secondary) tables_.secondary = NewCellNode();
            if (!tables_.secondary) return QM_ERR_NO_MEMORY;
            head = tables_.secondary;
            tables_.secondary_row_count = row_count;
        } else {
            tables_.row_count = row_count;
            tables_.column_count = static_cast<uint16_t>(highest_column + 1);
        }

        uint16_t columns[kColumnSlotCount];
        uint32_t column_total = 0;
        for (uint32_t j = 0; j <= highest_column; ++j) {
            if (ColumnHasCells(block_, j)) columns[column_total++] = static_cast<uint16_t>(j);
        }

        CellListBuilder list(tables_, head);
        uint32_t position = kFirstColumnRecord;
        // Records past the stored columns are read through; no column takes their cells.
        for (uint32_t n = 0; position < block_.length; ++n) {
            const bool stored = n < column_total;
            if (stored) list.StartColumn(columns[n]);
            if (const int code = ReadColumn(&position, stored ? &list : nullptr); code != QM_OK) return code;
        }
        return QM_OK;
    }

private:
    [[nodiscard]] int ReadColumn(uint32_t* position, CellListBuilder* list) {
        ColumnRecord column;
        if (const int code = ReadColumnRecord(block_, position, &column); code != QM_OK) return code;
        if (column.last_chunk < column.first_chunk) return QM_ERR_FORMAT;
        const uint32_t slots = column.last_chunk - column.first_chunk + 1u;
        if (slots > column.slot_capacity || slots > kMostChunksPerColumn) return QM_ERR_FORMAT;
        for (uint32_t k = 0; k < slots && *position < block_.length; ++k) {
            if (!ChunkPresent(column, k)) continue;
            ChunkRecord chunk;
            bool column_ends = false;
            if (const int code = ReadChunkRecord(block_, position, &chunk, &column_ends); code != QM_OK) return code;
            if (column_ends) break;
            if (list) {
                if (const int code = DecodeChunk(chunk, column.first_chunk + k, *list); code != QM_OK) return code;
            }
            // The cells that arrived whole are kept; the frame still broke off.
            if (chunk.cut_short) return QM_ERR_FORMAT;
        }
        return QM_OK;
    }

    [[nodiscard]] int DecodeChunk(const ChunkRecord& chunk, uint32_t chunk_number, CellListBuilder& list) {
        if (chunk_number >= kChunkLimit) return QM_ERR_FORMAT;
        uint32_t counted = 0;
        for (uint32_t slot = 0; slot < kSlotsPerChunk; ++slot) {
            uint32_t available = 0;
            bool out_of_range = false;
            const uint8_t* record = ChunkValue(chunk, slot, &available, &out_of_range);
            if (out_of_range) return QM_ERR_FORMAT;
            if (!record) continue;
            if (available < kCellValueOffset) return QM_ERR_FORMAT;
            if (record[kCellKindOffset] > kCellError) continue;  // kinds the table does not show
            CellNode* cell = NewCellNode();
            if (!cell) return QM_ERR_NO_MEMORY;
            cell->row = static_cast<uint16_t>(chunk_number * kSlotsPerChunk + slot);
            cell->style = static_cast<int16_t>(Read16(record + kStyleOffset));
            if (const int code = DecodeCell(record, available, cell); code != QM_OK) {
                FreeCellNode(cell);
                return code;
            }
            list.Append(cell);
            if (++counted == chunk.value_count) break;
        }
        return QM_OK;
    }

    CellTables& tables_;
    StorageBlock block_;
};

// Reads the zone's blocks; only the first spreadsheet zone stores cells.
[[nodiscard]] ZoneResult ReadZoneBlocks(FilterContext* context, CellTables& tables) {
    ZoneBlockReader reader(context);
    if (const int code = reader.Allocate(); code != QM_OK) return code;
    for (int number = 1; number <= kMostZoneBlocks; ++number) {
        int32_t length = 0;
        if (const ZoneResult tag = reader.ReadLength(&length); !tag.InsideZone()) return tag;
        if (const int code = reader.ReadData(length, number == kStorageBlock); code != QM_OK) return code;
        if (number != kStorageBlock || reader.data_length() == 0) continue;
        if (context->document_kind != kKindSpreadsheet || tables.first_spreadsheet_done) continue;
        if (const int code = SpreadsheetStorage(tables, reader.block()).Read(); code != QM_OK) return code;
    }
    return QM_ERR_FORMAT;
}

}  // namespace

// The zone makes the document a spreadsheet for as long as its cells are
// read and written; the kind it replaced is kept for the write phase.
ZoneResult ReadSpreadsheetZone(FilterContext* context, const ZoneEntry&) {
    CellTables& tables = TablesOf(context);
    if (tables.spreadsheet_zone_order == 0) tables.spreadsheet_zone_order = ++tables.zone_order_counter;
    if (!tables.first_spreadsheet_done) tables.saved_document_kind = context->document_kind;
    context->document_kind = kKindSpreadsheet;
    const ZoneResult result = ReadZoneBlocks(context, tables);
    tables.first_spreadsheet_done = 1;
    return result;
}

}  // namespace cells
