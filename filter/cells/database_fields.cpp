/*
 * Builds the field table of a database zone in CellTables. ReadFieldDefinitions checks the whole
 * block's layout, replaces the old table, then takes each field's extra data from the input behind
 * the block. ReadFieldFormats later fills in format numbers by field index, so it needs the
 * definitions to have been read first: with an empty table, any entry is a format error.
 */
#include "filter/cells/database_fields.h"

#include <cstring>

#include "contracts/result_codes.h"
#include "filter/cells/cell_tables.h"
#include "filter/core/input.h"

namespace cells {
namespace {

// Field definition block.
constexpr uint32_t kFieldCountOffset = 4;
constexpr uint32_t kDefinitionSizeOffset = 10;
constexpr uint32_t kFirstDefinition = 16;
// Within a definition.
constexpr uint32_t kTypeOffset = 64;
constexpr uint32_t kResultTypeOffset = 70;
constexpr uint32_t kFlagsOffset = 118;
constexpr uint32_t kVariantOffset = 121;
constexpr uint32_t kShortestDefinition = kVariantOffset + 1;

constexpr uint8_t kSecondBlockFlag = 0x80;
constexpr uint8_t kSecondBlockVariant = 8;

// Field format list.
constexpr uint32_t kFormatCountOffset = 4;
constexpr uint32_t kFormatSizeOffset = 10;
constexpr uint32_t kFirstFormat = 24;
constexpr uint32_t kFormatNumberOffset = 4;
constexpr uint32_t kFormatEntryFields = kFormatNumberOffset + 2;

// Choice fields have two blocks whatever their flags, number, date and time fields none. For the
// others variant and flag decide together: a text field of variant 8 has two blocks with flags
// 0x80, but one with flags 0.
int ExtraBlockCount(const FieldDef& field) {
    const bool second = field.variant == kSecondBlockVariant && (field.flags & kSecondBlockFlag);
    switch (field.type) {
        case kFieldChoice:
        case kFieldChoiceB: return 2;
        case kFieldText:
        case kFieldCheckBox:
        case kFieldCalculated:
        case kFieldCalculatedB:
        case 10:
        case 11: return second ? 2 : 1;
        default: return 0;
    }
}

// The extra-data blocks of one field. Only a choice field's item list (its
// first block) is kept; the others are read past.
[[nodiscard]] int ReadExtraData(FilterContext* context, FieldDef& field) {
    const int blocks = ExtraBlockCount(field);
    for (int b = 0; b < blocks; ++b) {
        uint8_t word[4];
        if (ReadBytes(context, word, 4) < 4) return QM_ERR_FORMAT;
        const int32_t length = Read32(word);
        if (length < 0) return QM_ERR_FORMAT;
        // An empty block adds nothing to extra_length, not even its length word: blocks of 10 and
        // 0 bytes add 14 in total.
        if (length == 0) continue;
        field.extra_length += 4 + static_cast<uint32_t>(length);
        const bool keep = b == 0 && (field.type == kFieldChoice || field.type == kFieldChoiceB);
        if (!keep) {
            if (const int code = SkipBytes(context, length); code != QM_OK) return code;
            continue;
        }
        CdrArray<uint8_t> items;
        if (!items.Allocate(1)) return QM_ERR_NO_MEMORY;
        const int32_t got = ReadGrowing(context, items, 0, length);
        // A negative result is reported as lack of memory, a short count as a format error, since
        // the item list is then incomplete.
        if (got < 0) return QM_ERR_NO_MEMORY;
        if (got < length) return QM_ERR_FORMAT;
        field.items_length = static_cast<uint32_t>(length);
        field.items = items.Release();
    }
    return QM_OK;
}

}  // namespace

// Leaves an empty table, so a second call does no harm and no index passes the check in
// ReadFieldFormats.
void ReleaseFields(CellTables& tables) {
    for (int i = 0; tables.fields && i < tables.field_count; ++i) CdrFree(tables.fields[i].items);
    CdrFree(tables.fields);
    tables.fields = nullptr;
    tables.field_count = 0;
}

int ReadFieldDefinitions(FilterContext* context, const StorageBlock& block) {
    if (block.length < kFirstDefinition) return QM_ERR_FORMAT;
    const uint32_t count = Read16(block.bytes + kFieldCountOffset);
    const uint32_t size = Read16(block.bytes + kDefinitionSizeOffset);
    if (count > kMostFields) return QM_ERR_FORMAT;
    // The definitions must fill the block exactly: three of 122 bytes need 3 * 122 + 16 = 382. As
    // count is at most 256 and size at most 65535, the product cannot overflow. A block without
    // definitions may give any size.
    if (size * count + kFirstDefinition != block.length || (count > 0 && size < kShortestDefinition)) {
        return QM_ERR_FORMAT;
    }

    CellTables& tables = TablesOf(context);
    // From here on the old table is gone: a later failure does not bring it back.
    ReleaseFields(tables);
    // One entry more than fields, left zero, as the table has always had.
    CdrArray<FieldDef> fields;
    if (!fields.Allocate(count + 1)) return QM_ERR_NO_MEMORY;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* definition = block.bytes + kFirstDefinition + i * size;
        FieldDef& field = fields[i];
        // A name of 63 bytes ends just before the type byte at offset 64 and leaves the last byte
        // of the name array for the closing zero.
        if (definition[0] > kMaxFieldNameLength) return QM_ERR_NO_MEMORY;
        field.name_length = definition[0];
        std::memcpy(field.name, definition + 1, field.name_length);
        field.type = definition[kTypeOffset];
        field.result_type = definition[kResultTypeOffset];
        field.flags = definition[kFlagsOffset];
        field.variant = definition[kVariantOffset];
    }
    // The table takes the fields before their extra data is read, so that item lists gathered
    // before a failure are still freed by ReleaseFields.
    tables.fields = fields.Release();
    tables.field_count = static_cast<int16_t>(count);
    // The extra data lies in field order without an index, so each field's blocks must be consumed
    // completely before the next field's can be found.
    for (uint32_t i = 0; i < count; ++i) {
        if (const int code = ReadExtraData(context, tables.fields[i]); code != QM_OK) return code;
    }
    return QM_OK;
}

int ReadFieldFormats(FilterContext* context, const StorageBlock& block) {
    if (block.length <= kFirstFormat + 4) return QM_ERR_FORMAT;
    const uint32_t count = Read16(block.bytes + kFormatCountOffset);
    const uint32_t size = Read16(block.bytes + kFormatSizeOffset);
    CellTables& tables = TablesOf(context);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t entry = kFirstFormat + uint64_t{i} * size;
        // With entries of 10 bytes, the third starts at 24 + 2 * 10 = 44 and needs a block of at
        // least 50 bytes. Entries before a bad one have already taken effect.
        if (entry + kFormatEntryFields > block.length) return QM_ERR_FORMAT;
        const uint16_t field = Read16(block.bytes + entry);
        if (field >= tables.field_count) return QM_ERR_FORMAT;
        // When two entries name the same field, the later one wins.
        tables.fields[field].format_number = Read16(block.bytes + entry + kFormatNumberOffset);
    }
    return QM_OK;
}

}  // namespace cells
