// Database zones: 2E + 11 numbered blocks. Block 1 holds the field
// definitions and is followed by each field's extra data, block 4 is the
// storage block, block 5 gives E, block 2E + 6 is the record list and block
// 2E + 11 the field format list; the other blocks are empty.
#include <algorithm>

#include "builder/byte_writer.h"
#include "builder/storage_block.h"

namespace awbuilder {
namespace {

// Turns a Database into the bytes of one zone. The value functions wrap each value in its stored
// record when it is made; StoredValues later groups those records by field and record number for
// the storage block, while the record list keeps the order of Database::records. DatabaseZone then
// writes the blocks one after another. A block is known by its place in that sequence, so even
// empty ones must be written and the order of calls is the layout.
constexpr uint16_t kDefinitionSize = 128;
// The length byte and 63 characters fill bytes 0 to 63, just before the type at byte 64.
constexpr size_t kLongestName = 63;
constexpr size_t kLongestText = 0xFFF;  // a 12-bit length
constexpr size_t kLongestCalculatedText = 255;
constexpr uint16_t kRecordEntrySize = 2;
constexpr uint16_t kFormatEntrySize = 8;

Bytes DefinitionBlock(const std::vector<Field>& fields) {
    Bytes data;
    ByteWriter out(data);
    out.U16(static_cast<uint16_t>(fields.size()));
    out.Zeros(4);
    out.U16(kDefinitionSize);
    out.Zeros(4);
    for (const Field& field : fields) {
        Bytes definition(kDefinitionSize);
        const std::string_view name = std::string_view(field.name).substr(0, std::min(field.name.size(), kLongestName));
        definition[0] = static_cast<uint8_t>(name.size());
        std::copy(name.begin(), name.end(), definition.begin() + 1);
        definition[64] = static_cast<uint8_t>(field.type);
        definition[70] = field.result_type;
        definition[118] = field.flags;
        definition[121] = field.variant;
        out.Append(definition);
    }
    return data;
}

// Each item as a length byte and its text.
Bytes ItemList(const std::vector<std::string>& items) {
    Bytes list;
    for (const std::string& item : items) {
        const size_t length = std::min<size_t>(item.size(), 255);
        list.push_back(static_cast<uint8_t>(length));
        list.insert(list.end(), item.begin(), item.begin() + static_cast<std::ptrdiff_t>(length));
    }
    return list;
}

std::vector<Bytes> ExtraBlocks(const Field& field) {
    if (field.extra_blocks) return *field.extra_blocks;
    const uint8_t type = static_cast<uint8_t>(field.type);
    if (type == 4 || type == 6) return {ItemList(field.items), {}};
    const bool has_one = type == 0 || type == 5 || type == 7 || type == 8 || type == 10 || type == 11;
    if (!has_one) return {};
    if (field.variant == 8 && (field.flags & 0x80)) return {{}, {}};
    return {{}};
}

Bytes RecordList(const std::vector<Record>& records) {
    Bytes data;
    ByteWriter out(data);
    out.U16(static_cast<uint16_t>(records.size()));
    out.Zeros(4);
    out.U16(kRecordEntrySize);
    out.Zeros(14);
    for (const Record& record : records) out.U16(record.number);
    return data;
}

// Every field with a format; field 0 with format 0 when none has one, as the
// list may not be empty.
Bytes FormatList(const std::vector<Field>& fields) {
    std::vector<std::pair<uint16_t, uint16_t>> entries;
    for (size_t index = 0; index < fields.size(); ++index) {
        if (fields[index].format) entries.emplace_back(static_cast<uint16_t>(index), *fields[index].format);
    }
    if (entries.empty()) entries.emplace_back(0, 0);
    Bytes data;
    ByteWriter out(data);
    out.U16(static_cast<uint16_t>(entries.size()));
    out.Zeros(4);
    out.U16(kFormatEntrySize);
    out.Zeros(12);
    for (const auto& [field, format] : entries) {
        out.U16(field);
        out.Zeros(2);
        out.U16(format);
        out.Zeros(2);
    }
    return data;
}

StoredColumns StoredValues(const Database& database) {
    StoredColumns columns;
    for (const Record& record : database.records) {
        for (size_t field = 0; field < record.values.size() && field <= 0xFF; ++field) {
            if (record.values[field])
                columns[static_cast<uint8_t>(field)][record.number] = record.values[field]->record;
        }
    }
    return columns;
}

// Record word, then the 12-bit length (or any flag bits) and the data.
FieldValue Value(uint16_t word, uint8_t high, uint8_t low, const Bytes& data) {
    FieldValue value;
    ByteWriter out(value.record);
    out.U16(word);
    out.U8(high);
    out.U8(low);
    out.Append(data);
    return value;
}

Bytes Cut(std::string_view text, size_t longest) {
    text = text.substr(0, std::min(text.size(), longest));
    return Bytes(text.begin(), text.end());
}

}  // namespace

FieldValue TextValue(std::string_view text) {
    const Bytes bytes = Cut(text, kLongestText);
    const size_t length = bytes.size();
    return Value(static_cast<uint16_t>(4 + length), static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length),
                 bytes);
}

// 14 is the four leading bytes plus the ten of an extended number. A calculated number differs
// only in the 0x80 flag.
FieldValue NumberValue(double value) { return Value(14, 0, 0, ExtendedNumber(value)); }
FieldValue CalculatedNumber(double value) { return Value(14, 0x80, 0, ExtendedNumber(value)); }

FieldValue CalculatedText(std::string_view text) {
    const Bytes bytes = Cut(text, kLongestCalculatedText);
    return Value(static_cast<uint16_t>(4 + bytes.size()), 0, static_cast<uint8_t>(bytes.size()), bytes);
}

// A record word below 3 marks the calculation as failed.
FieldValue CalculatedError() { return Value(2, 0, 0, {}); }

FieldValue RawValue(Bytes record) { return FieldValue{std::move(record)}; }

Database& Database::Add(std::vector<std::optional<FieldValue>> values) {
    return Add(static_cast<uint16_t>(records.size()), std::move(values));
}

Database& Database::Add(uint16_t number, std::vector<std::optional<FieldValue>> values) {
    records.push_back(Record{number, std::move(values)});
    return *this;
}

Zone DatabaseZone(const Database& database) {
    Zone zone;
    zone.entry.type = ZoneType::Database;
    ByteWriter out(zone.data);
    const int pairs = std::max<int>(database.block_pairs, 1);
    const int record_list_block = 2 * pairs + 6;
    const int last_block = 2 * pairs + 11;

    out.Block(DefinitionBlock(database.fields));
    for (const Field& field : database.fields) {
        for (const Bytes& block : ExtraBlocks(field)) out.Block(block);
    }
    out.Block({});
    if (!database.storage_in_block_3) out.Block({});
    out.Append(StorageBlock(StoredValues(database), 0, 0));
    Bytes pairs_word;
    ByteWriter(pairs_word).U16(database.block_pairs);
    out.Block(pairs_word);
    for (int block = 6; block <= last_block; ++block) {
        if (block == record_list_block) {
            out.Block(RecordList(database.records));
        } else if (block == last_block) {
            out.Block(FormatList(database.fields));
        } else {
            out.Block({});
        }
    }
    return zone;
}

}  // namespace awbuilder
