/*
 * Builds big-endian byte images of spreadsheet and database zones. The Put and Append helpers grow
 * or patch a byte vector; the cell and value records are made from them, and StorageBlock sorts
 * such records into columns and chunks of 64 rows. SpreadsheetZone and DatabaseZone then lay
 * finished blocks end to end in the order their numbering needs. Lengths follow two conventions:
 * Block counts only its data, while a storage block also counts its own length word, so it is
 * appended as it stands and not wrapped again.
 */
#include "tests/filter/cells/cell_zone_bytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cell_test {

void Put16(Bytes& bytes, uint32_t value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}
// The low half needs no mask because Put16 keeps only the low 16 bits: 0x00010408 goes out as 00
// 01 04 08.
void Put32(Bytes& bytes, uint32_t value) {
    Put16(bytes, value >> 16);
    Put16(bytes, value);
}
// Overwrites in place, so offset + 1 must already lie inside the vector; nothing here grows it.
void Put16At(Bytes& bytes, size_t offset, uint32_t value) {
    bytes[offset] = static_cast<uint8_t>(value >> 8);
    bytes[offset + 1] = static_cast<uint8_t>(value);
}
void Put32At(Bytes& bytes, size_t offset, uint32_t value) {
    Put16At(bytes, offset, value >> 16);
    Put16At(bytes, offset + 2, value);
}
void Append(Bytes& bytes, const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
void AppendText(Bytes& bytes, const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

Bytes Block(const Bytes& data) {
    Bytes block;
    Put32(block, static_cast<uint32_t>(data.size()));
    Append(block, data);
    return block;
}

// For 2.5, frexp gives 0.625 and exponent 2, so the first word is 2 - 1 + 16383 = 0x4000 and the
// mantissa 0xA000000000000000. Zero returns early as ten zero bytes, which also drops the sign of
// -0.0.
Bytes Extended(double value) {
    Bytes bytes(10, 0);
    if (value == 0) return bytes;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
    const uint32_t biased = static_cast<uint32_t>(exponent - 1 + 16383) | (value < 0 ? 0x8000 : 0);
    // A fraction of at least 0.5 sets the top bit of the 64, and one below 1 cannot overflow them.
    const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
    Put16At(bytes, 0, biased);
    for (int i = 0; i < 8; ++i) bytes[2 + i] = static_cast<uint8_t>(mantissa >> (56 - 8 * i));
    return bytes;
}

Bytes StorageBlock(const std::vector<StoredValue>& values, const StorageOptions& options) {
    std::map<uint16_t, std::map<uint32_t, std::map<uint32_t, Bytes>>> columns;  // column, chunk, slot
    // The maps put the values in ascending order whatever order they came in. Row 130 lands in
    // chunk 2, slot 2; a second value for the same column and row replaces the first.
    for (const StoredValue& value : values) columns[value.column][value.row / 64][value.row % 64] = value.record;

    Bytes block(4, 0);
    Put16(block, 0);
    // Counts what follows it in the table: 4 bytes of tag, two words and 256 slots of 4 bytes.
    Put32(block, 1032);
    AppendText(block, "CTAB");
    Put16(block, options.highest_column);
    Put16(block, options.highest_row);
    Bytes slots(256 * 4, 0);
    for (const auto& [column, chunks] : columns) Put32At(slots, column * 4u, 1);
    Append(block, slots);

    for (const auto& [column, chunks] : columns) {
        const uint32_t first = chunks.begin()->first;
        const uint32_t last = chunks.rbegin()->first;
        Bytes record;
        Put32(record, 8 + 4 * (last - first + 1));
        AppendText(record, "COLM");
        Put16(record, first);
        Put16(record, last);
        // The words run from the first chunk to the last without gaps, so an absent chunk gets 0:
        // rows 0 and 130 give 1, 0, 1 and a record length of 20.
        for (uint32_t c = first; c <= last; ++c) Put32(record, chunks.count(c) ? 1 : 0);
        Append(block, record);
        for (const auto& [chunk, slot_values] : chunks) {
            Bytes chunk_record(16 + 128, 0);
            std::memcpy(chunk_record.data() + 4, "CHNK", 4);
            Put16At(chunk_record, 8, static_cast<uint32_t>(slot_values.size()));
            for (const auto& [slot, bytes] : slot_values) {
                // Offsets count from just after the chunk's length word, so the first cell is at
                // 144 - 4 = 140. The size has to be taken before the record is appended. Slots
                // without a value keep offset 0.
                Put16At(chunk_record, 16 + slot * 2, static_cast<uint32_t>(chunk_record.size() - 4));
                Append(chunk_record, bytes);
            }
            Put32At(chunk_record, 0, static_cast<uint32_t>(chunk_record.size() - 4));
            Append(block, chunk_record);
        }
    }
    Put32At(block, 0, static_cast<uint32_t>(block.size()));
    return block;
}

Bytes CellRecord(uint8_t kind, const Bytes& value, uint16_t style) {
    Bytes record;
    // The 4 covers the kind, the zero byte and the style but not this length word: a real number's
    // record says 14.
    Put16(record, static_cast<uint32_t>(value.size() + 4));
    record.push_back(kind);
    record.push_back(0);
    Put16(record, style);
    Append(record, value);
    return record;
}

Bytes SmallIntegerCell(int16_t value, uint16_t style) {
    Bytes v;
    Put16(v, static_cast<uint16_t>(value));
    return CellRecord(0, v, style);
}
Bytes IntegerCell(int32_t value, uint16_t style) {
    Bytes v;
    Put32(v, static_cast<uint32_t>(value));
    return CellRecord(1, v, style);
}
Bytes RealCell(double value, uint16_t style) { return CellRecord(2, Extended(value), style); }
Bytes TextCell(const std::string& text, uint16_t style) {
    Bytes v{static_cast<uint8_t>(text.size())};
    AppendText(v, text);
    return CellRecord(3, v, style);
}
Bytes BooleanCell(uint8_t value) { return CellRecord(5, {value}); }
Bytes ErrorCell(uint8_t number) { return CellRecord(6, {number}); }
// The result starts right after the formula bytes, so a reader has to use the formula length in
// the third byte to find it.
Bytes FormulaCell(uint8_t result_type, const Bytes& result, uint16_t style) {
    const Bytes formula{0x11, 0x22, 0x33};
    Bytes v{result_type, 0, static_cast<uint8_t>(formula.size()), 0};
    Append(v, formula);
    Append(v, result);
    return CellRecord(4, v, style);
}

Bytes SpreadsheetZone(const Bytes& storage_block) {
    Bytes zone = Block({});
    Append(zone, Block({}));
    Append(zone, storage_block);
    return zone;
}

Bytes ChoiceItems(const std::vector<std::string>& items) {
    Bytes bytes;
    for (const std::string& item : items) {
        bytes.push_back(static_cast<uint8_t>(item.size()));
        AppendText(bytes, item);
    }
    return bytes;
}

Bytes TextValue(const std::string& text) {
    Bytes v;
    Put16(v, 3);
    // The length has 12 bits here, so a text of 4096 bytes would write 0.
    Put16(v, static_cast<uint32_t>(text.size()) & 0x0FFF);
    AppendText(v, text);
    return v;
}
Bytes NumberValue(double value) {
    Bytes v(4, 0);
    Append(v, Extended(value));
    return v;
}
Bytes CalculatedNumber(double value) {
    Bytes v{0, 3, 0x80, 0};
    Append(v, Extended(value));
    return v;
}
Bytes CalculatedText(const std::string& text, uint16_t record_word) {
    Bytes v;
    Put16(v, record_word);
    v.push_back(0);
    v.push_back(static_cast<uint8_t>(text.size()));
    AppendText(v, text);
    return v;
}

namespace {

constexpr uint32_t kDefinitionSize = 128;

// A name has room for 63 bytes, since the type sits at offset 64 and is written over whatever is
// there. Extra blocks come after the whole definition block, in field order, each with its own
// length word.
Bytes DefinitionBlock(const std::vector<Field>& fields) {
    Bytes data(12, 0);
    Put16At(data, 0, static_cast<uint32_t>(fields.size()));
    Put16At(data, 6, kDefinitionSize);
    for (const Field& field : fields) {
        Bytes definition(kDefinitionSize, 0);
        definition[0] = static_cast<uint8_t>(field.name.size());
        std::memcpy(definition.data() + 1, field.name.data(), field.name.size());
        definition[64] = field.type;
        definition[70] = field.result_type;
        definition[118] = field.flags;
        definition[121] = field.variant;
        Append(data, definition);
    }
    Bytes block = Block(data);
    for (const Field& field : fields) {
        for (const Bytes& extra : field.extra) Append(block, Block(extra));
    }
    return block;
}

Bytes RecordList(const std::vector<uint16_t>& order) {
    Bytes data(22, 0);
    Put16At(data, 0, static_cast<uint32_t>(order.size()));
    Put16At(data, 6, 2);
    for (uint16_t record : order) Put16(data, record);
    return Block(data);
}

Bytes FormatList(const std::map<uint16_t, uint16_t>& formats) {
    Bytes data(20, 0);
    Put16At(data, 0, static_cast<uint32_t>(formats.size()));
    Put16At(data, 6, 8);
    for (const auto& [field, number] : formats) {
        Bytes entry(8, 0);
        Put16At(entry, 0, field);
        Put16At(entry, 4, number);
        Append(data, entry);
    }
    // Without formats the data would end at 20 bytes; padding makes it as long as a list with one
    // entry.
    if (data.size() <= 24) data.resize(28, 0);
    return Block(data);
}

}  // namespace

Bytes DatabaseZone(const Database& database) {
    Bytes zone = DefinitionBlock(database.fields);
    Append(zone, Block({}));  // block 2
    if (!database.storage_in_block_3) Append(zone, Block({}));
    Append(zone, StorageBlock(database.values));
    Bytes count;
    Put16(count, database.pairs);
    Append(zone, Block(count));
    // One pair gives 13 blocks, with the record list as block 8 and the format list as block 13.
    // Counting resumes at 6 even when block 3 is left out, and the extra-data blocks take no
    // numbers.
    const int blocks = 2 * database.pairs + 11;
    for (int number = 6; number <= blocks; ++number) {
        if (number == blocks - 5) Append(zone, RecordList(database.record_order));
        else if (number == blocks) Append(zone, FormatList(database.formats));
        else Append(zone, Block({}));
    }
    return zone;
}

}  // namespace cell_test
