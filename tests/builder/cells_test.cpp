#include <gtest/gtest.h>

#include "tests/builder/document_reader.h"

namespace awbuilder {
namespace {

using testing::ByteReader;

TEST(ExtendedNumber, SignExponentAndMantissaWithItsFirstBitWeighingOne) {
    const struct {
        double value;
        Bytes bytes;
    } cases[] = {
        {0, Bytes(10)},
        {1, {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {0.5, {0x3F, 0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {-2.5, {0xC0, 0x00, 0xA0, 0, 0, 0, 0, 0, 0, 0}},
        {1234.5, {0x40, 0x09, 0x9A, 0x50, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtendedNumber(c.value), c.bytes) << c.value;
}

// The blocks of a spreadsheet zone up to the tag after it.
std::vector<Bytes> SpreadsheetBlocks(const Bytes& bytes) {
    ByteReader in = testing::AtZoneList(bytes);
    in.U16();
    EXPECT_EQ(testing::ReadZoneStart(in).type, 2);
    std::vector<Bytes> blocks = {in.Block(), in.Block()};
    const size_t storage_at = in.At();
    const uint32_t length = in.U32();  // counts its own 4 bytes
    blocks.push_back(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(storage_at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(storage_at + length)));
    in.Skip(length - 4);
    EXPECT_EQ(in.Tag(), "FNTM");
    return blocks;
}

TEST(SpreadsheetZone, EveryCellKindLandsInItsColumnAndChunk) {
    Spreadsheet sheet;
    sheet.Set(0, 0, SmallIntegerCell(-7), 3)
        .Set(1, 0, IntegerCell(100000))
        .Set(70, 0, RealCell(0.5))
        .Set(2, 4, TextCell("Row3Col5"))
        .Set(3, 4, BooleanCell(255))
        .Set(200, 4, ErrorCell(2))
        .Set(5, 9, FormulaCell(SmallIntegerCell(7), {0xAA, 0xBB, 0xCC}));
    Document document;
    document.header.kind = DocumentKind::Spreadsheet;
    document.AddSpreadsheetZone(sheet);
    const std::vector<Bytes> blocks = SpreadsheetBlocks(document.Build());

    ByteReader storage(blocks[2], 14);
    EXPECT_EQ(storage.U16(), 9);    // highest column
    EXPECT_EQ(storage.U16(), 200);  // highest row
    const testing::StoredValues stored = testing::ReadStorageBlock(blocks[2]);
    ASSERT_EQ(stored.size(), 3u);

    // Each cell record: length word (value size + 4), kind, unused byte, style, value.
    const auto cell = [&](int column, int row) -> const Bytes& { return stored.at(column).at(row); };
    EXPECT_EQ(Bytes(cell(0, 0).begin(), cell(0, 0).begin() + 8), (Bytes{0, 6, 0, 0, 0, 3, 0xFF, 0xF9}));
    EXPECT_EQ(Bytes(cell(0, 1).begin(), cell(0, 1).begin() + 10), (Bytes{0, 8, 1, 0, 0, 0, 0, 1, 0x86, 0xA0}));
    EXPECT_EQ(Bytes(cell(0, 70).begin() + 6, cell(0, 70).begin() + 16), ExtendedNumber(0.5));
    EXPECT_EQ(cell(0, 70)[2], 2);
    EXPECT_EQ(Bytes(cell(4, 2).begin() + 2, cell(4, 2).begin() + 15),
              (Bytes{3, 0, 0, 0, 8, 'R', 'o', 'w', '3', 'C', 'o', 'l', '5'}));
    EXPECT_EQ(cell(4, 3)[2], 5);
    EXPECT_EQ(cell(4, 3)[6], 255);
    EXPECT_EQ(cell(4, 200)[2], 6);
    EXPECT_EQ(cell(4, 200)[6], 2);
    // Formula: result type at 6, formula length at 8, the result at 10 + length.
    const Bytes formula = cell(9, 5);
    EXPECT_EQ(formula[2], 4);
    EXPECT_EQ(formula[6], 0);
    EXPECT_EQ(formula[8], 3);
    EXPECT_EQ(Bytes(formula.begin() + 13, formula.begin() + 15), (Bytes{0, 7}));
}

TEST(SpreadsheetZone, FrameInsideAWordProcessingDocumentFollowsItsText) {
    Spreadsheet sheet;
    sheet.Set(0, 0, TextCell("frame"));
    Document document;
    document.AddTextZone({Text("before")});
    document.AddSpreadsheetZone(sheet);
    const Bytes bytes = document.Build();
    ByteReader in = testing::AtZoneList(bytes);
    EXPECT_EQ(in.U16(), 2);
    EXPECT_EQ(testing::ReadZoneStart(in).type, 1);
    for (int block = 1; block <= 5; ++block) in.Block();
    const testing::EntryFields frame = testing::ReadZoneStart(in);
    EXPECT_EQ(frame.type, 2);
    EXPECT_EQ(frame.number, 2);
}

// The numbered blocks of a database zone, with the extra data read after block 1.
struct DatabaseBlocks {
    std::vector<Bytes> blocks;              // blocks[i] is block i; blocks[0] is unused
    std::vector<std::vector<Bytes>> extra;  // per field
};

std::vector<int> ExtraBlockCounts(const Bytes& definitions) {
    ByteReader in(definitions);
    const uint16_t count = in.U16();
    in.Skip(4);
    const uint16_t size = in.U16();
    EXPECT_EQ(definitions.size() + 4, size * count + 16u);
    std::vector<int> counts;
    for (int field = 0; field < count; ++field) {
        const Bytes definition(definitions.begin() + 12 + field * size, definitions.begin() + 12 + (field + 1) * size);
        const uint8_t type = definition[64];
        const bool second = definition[121] == 8 && (definition[118] & 0x80);
        const bool one = type == 0 || type == 5 || type == 7 || type == 8 || type == 10 || type == 11;
        counts.push_back(type == 4 || type == 6 ? 2 : one ? (second ? 2 : 1) : 0);
    }
    return counts;
}

DatabaseBlocks ReadDatabaseBlocks(const Bytes& bytes) {
    ByteReader in = testing::AtZoneList(bytes);
    in.U16();
    EXPECT_EQ(testing::ReadZoneStart(in).type, 3);
    DatabaseBlocks zone;
    zone.blocks.resize(1);
    int expected = 256;
    for (int number = 1; number <= expected; ++number) {
        const size_t at = in.At();
        uint32_t length = in.U32();
        if (number == 3 && length > 255) number = 4;
        zone.blocks.resize(number + 1);
        if (number == 4) {
            zone.blocks[4] = Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
            in.Skip(length - 4);
            continue;
        }
        zone.blocks[number] = in.Take(length);
        if (number == 1) {
            for (int count : ExtraBlockCounts(zone.blocks[1])) {
                zone.extra.emplace_back();
                for (int block = 0; block < count; ++block) zone.extra.back().push_back(in.Block());
            }
        }
        if (number == 5) expected = 2 * ByteReader(zone.blocks[5]).U16() + 11;
    }
    EXPECT_EQ(in.Tag(), "FNTM");
    return zone;
}

TEST(DatabaseZone, BlocksFieldsRecordsAndFormatsStandWhereTheirNumbersSay) {
    Database database;
    database.block_pairs = 2;
    database.fields = {
        {"Name", FieldType::Text},        {"Age", FieldType::Number},      {"Born", FieldType::Date},
        {"Colour", FieldType::PopUpMenu}, {"Member", FieldType::CheckBox}, {"Total", FieldType::Calculated},
    };
    database.fields[1].variant = 7;
    database.fields[2].format = 5;
    database.fields[3].items = {"Red", "Green"};
    database.fields[5].result_type = 1;
    database.fields[5].flags = 0x80;
    database.fields[5].variant = 8;  // with flag 0x80: a second extra block
    database
        .Add(64,
             {TextValue("Bob"), std::nullopt, NumberValue(40000), NumberValue(2), NumberValue(1), CalculatedText("x")})
        .Add(0, {TextValue(""), NumberValue(31), std::nullopt, std::nullopt, NumberValue(0), CalculatedError()})
        .Add(1, {TextValue(std::string(300, 'a')), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                 CalculatedNumber(2.5)});
    Document document;
    document.header.kind = DocumentKind::Database;
    document.AddDatabaseZone(database);
    const DatabaseBlocks zone = ReadDatabaseBlocks(document.Build());

    ASSERT_EQ(zone.blocks.size(), 16u);  // 2E + 11 blocks
    EXPECT_EQ(zone.blocks[1][12], 4);
    EXPECT_EQ(std::string(zone.blocks[1].begin() + 13, zone.blocks[1].begin() + 17), "Name");
    const std::vector<size_t> extra_counts = {1, 0, 0, 2, 1, 2};
    ASSERT_EQ(zone.extra.size(), extra_counts.size());
    for (size_t field = 0; field < extra_counts.size(); ++field)
        EXPECT_EQ(zone.extra[field].size(), extra_counts[field]);
    EXPECT_EQ(zone.extra[3][0], (Bytes{3, 'R', 'e', 'd', 5, 'G', 'r', 'e', 'e', 'n'}));

    // Record list: count at 4, entry size at 10, record numbers from 26 (offsets count the length word).
    ByteReader list(zone.blocks[10]);
    EXPECT_EQ(list.U16(), 3);
    list.Skip(4);
    const uint16_t entry_size = list.U16();
    for (uint16_t record : {64, 0, 1}) {
        ByteReader entry(zone.blocks[10], 22 + (record == 64 ? 0 : record == 0 ? 1 : 2) * entry_size);
        EXPECT_EQ(entry.U16(), record);
    }

    // Format list: count at 4, entry size at 10, entries from 24: field index at 0, format at 4.
    ByteReader formats(zone.blocks[15]);
    EXPECT_EQ(formats.U16(), 1);
    ByteReader format(zone.blocks[15], 20);
    EXPECT_EQ(format.U16(), 2);
    format.Skip(2);
    EXPECT_EQ(format.U16(), 5);

    const testing::StoredValues stored = testing::ReadStorageBlock(zone.blocks[4]);
    EXPECT_EQ(Bytes(stored.at(0).at(64).begin(), stored.at(0).at(64).begin() + 7), (Bytes{0, 7, 0, 3, 'B', 'o', 'b'}));
    EXPECT_EQ(Bytes(stored.at(0).at(0).begin() + 2, stored.at(0).at(0).begin() + 4), (Bytes{0, 0}));  // empty text
    EXPECT_EQ(Bytes(stored.at(0).at(1).begin() + 2, stored.at(0).at(1).begin() + 4), (Bytes{0x01, 0x2C}));  // 300
    EXPECT_EQ(Bytes(stored.at(1).at(0).begin() + 4, stored.at(1).at(0).begin() + 14), ExtendedNumber(31));
    EXPECT_FALSE(stored.at(1).contains(64));
    EXPECT_EQ(stored.at(3).size(), 1u);
    const Bytes& calculated_text = stored.at(5).at(64);
    EXPECT_EQ(Bytes(calculated_text.begin(), calculated_text.begin() + 5), (Bytes{0, 5, 0, 1, 'x'}));
    EXPECT_LT(ByteReader(stored.at(5).at(0)).U16(), 3);  // an error
    EXPECT_EQ(stored.at(5).at(1)[2] & 0x80, 0x80);       // a number result
}

TEST(DatabaseZone, StorageCanStandInBlockThree) {
    Database database;
    database.fields = {{"Name", FieldType::Text}};
    database.storage_in_block_3 = true;
    database.Add({TextValue("Ann")});
    Document document;
    document.AddDatabaseZone(database);
    const DatabaseBlocks zone = ReadDatabaseBlocks(document.Build());
    ASSERT_EQ(zone.blocks.size(), 14u);
    EXPECT_TRUE(zone.blocks[3].empty());
    EXPECT_EQ(testing::ReadStorageBlock(zone.blocks[4]).at(0).size(), 1u);
}

TEST(CellBlock, FormatBytesStandWhereAReaderFromOffset32FindsThem) {
    Document document;
    const uint16_t fixed = document.AddCellFormat({static_cast<uint8_t>(FormatKind::Fixed), 2, true, false});
    const uint16_t percent = document.AddCellFormat({static_cast<uint8_t>(FormatKind::Percent), 1, false, true});
    const Bytes bytes = document.Build();

    ByteReader in = testing::AtZoneList(bytes);
    in.U16();
    in.Tag();
    in.Block();
    in.Tag();
    in.Block();
    in.Tag();
    in.Skip(8);
    const Bytes styl = in.Block();
    const size_t cell_at = in.At();
    const Bytes cell = in.Block();
    EXPECT_EQ(ByteReader(cell, 12).Tag(), "CELL");
    const uint16_t count = ByteReader(cell).U16();
    ASSERT_EQ(count, 3);  // the general format for style 0, then the two added
    EXPECT_EQ(cell.size(), 22u + 20u * count);
    ByteReader(cell, 6).U16();
    EXPECT_EQ(ByteReader(cell, 6).U16(), 20);

    // Entries read from record offset 32 (the length word included): kind at 4,
    // decimals at 5, thousands at 8, parentheses at 9.
    const auto entry_byte = [&](int entry, int offset) { return bytes[cell_at + 32 + entry * 20 + offset]; };
    EXPECT_EQ(entry_byte(1, 4), static_cast<uint8_t>(FormatKind::Fixed));
    EXPECT_EQ(entry_byte(1, 5), 2);
    EXPECT_EQ(entry_byte(1, 8), 1);
    EXPECT_EQ(entry_byte(1, 9), 0);
    EXPECT_EQ(entry_byte(2, 4), static_cast<uint8_t>(FormatKind::Percent));
    EXPECT_EQ(entry_byte(2, 9), 1);
    EXPECT_LE(cell_at + 32 + 2 * 20 + 9, cell_at + 4 + cell.size());

    // The STYL entries map each returned style to its CELL entry.
    const std::map<uint16_t, uint16_t> expected = {{0, 0}, {fixed, 1}, {percent, 2}};
    ASSERT_EQ(ByteReader(styl).U16(), expected.size());
    std::map<uint16_t, uint16_t> mapped;
    for (size_t entry = 0; entry < expected.size(); ++entry) {
        ByteReader style(styl, 86 + entry * 30 + 8);
        const uint16_t index = style.U16();
        style.Skip(10);
        mapped[index] = style.U16();
    }
    EXPECT_EQ(mapped, expected);
}

}  // namespace
}  // namespace awbuilder
