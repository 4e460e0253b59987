#include <gtest/gtest.h>

#include "contracts/result_codes.h"
#include "tests/filter/cells/cell_reader_fixture.h"

namespace cell_test {
namespace {

using SpreadsheetZoneTest = CellReaderTest;

TEST_F(SpreadsheetZoneTest, ReadsEveryCellKindAndFormulaResult) {
    Bytes small_result;
    Put16(small_result, 7);
    const Bytes storage = StorageBlock(
        {
            {0, 0, SmallIntegerCell(-7)}, {1, 0, IntegerCell(70000)}, {2, 0, RealCell(2.5)}, {3, 0, TextCell("hi")},
            {0, 1, BooleanCell(0)}, {1, 1, BooleanCell(255)}, {2, 1, ErrorCell(2)}, {3, 1, ErrorCell(12)},
            {0, 2, FormulaCell(0, small_result)}, {1, 2, FormulaCell(6, {2})}, {2, 2, FormulaCell(3, {2, 'f', 't'})},
            {3, 2, FormulaCell(5, {1})}, {4, 2, FormulaCell(2, Extended(0.25))},
            {0, 3, CellRecord(7, {1, 2})},  // a kind the table does not show
        },
        {4, 2});
    ZoneRead result = ReadSheet(storage);
    EXPECT_EQ(result.read, ZonesEnd);
    EXPECT_EQ(result.write, 0);
    EXPECT_EQ(result.text, "-7,70000,2.5,hi\nFALSE,TRUE,#DIV/0!,#ERROR!\n7,#DIV/0!,ft,TRUE,0.25");
    EXPECT_EQ(result.stored_cells, 13);
}

TEST_F(SpreadsheetZoneTest, PlacesCellsPastRow64AndColumn0) {
    const Bytes storage =
        StorageBlock({{5, 0, TextCell("a")}, {5, 129, TextCell("c")}, {2, 70, TextCell("b")}}, {5, 129});
    ZoneRead result = ReadSheet(storage, QM_FLAG_NO_QUOTES | QM_FLAG_NO_FILLERS);
    EXPECT_EQ(result.read, ZonesEnd);
    EXPECT_EQ(result.text, "a" + std::string(70, '\n') + "b" + std::string(59, '\n') + "c");
}

TEST_F(SpreadsheetZoneTest, SecondSheetOfADocumentGivesNoCells) {
    const Bytes zone = SpreadsheetZone(StorageBlock({{0, 0, TextCell("a")}}));
    Bytes document = zone;
    AppendText(document, "FNTM");
    const std::string path = WriteDocument(document, "zone.bin");
    filter_test::ReaderContext context(path, filter_test::OptionsFor("ISO-8859-1"), filter_test::ReportFor());
    context->document_kind = 2;
    context->first_spreadsheet_done = 1;
    EXPECT_EQ(cells::ReadSpreadsheetZone(context.get()), ZonesEnd);
    EXPECT_EQ(context->stored_cell_count, 0);
}

TEST_F(SpreadsheetZoneTest, StorageBlockOfLengthFourIsEmpty) {
    Bytes zone = Block({});
    Append(zone, Block({}));
    Put32(zone, 4);
    Append(zone, Block({}));  // block 4: still numbered as a block
    ZoneRead result = ReadZone(zone, cells::ReadSpreadsheetZone, 2);
    EXPECT_EQ(result.read, ZonesEnd);
    EXPECT_EQ(result.stored_cells, 0);
}

// Offsets within a storage block made of one column with one chunk.
constexpr size_t kColumnRecord = 1042;
constexpr size_t kChunkRecord = kColumnRecord + 16;
constexpr size_t kFirstCell = kChunkRecord + 144;

TEST_F(SpreadsheetZoneTest, MalformedStorageIsAFormatError) {
    struct Case {
        const char* name;
        Bytes cell;
        void (*damage)(Bytes& block);
    };
    const Case cases[] = {
        {"highest column past 255", TextCell("a"), [](Bytes& b) { Put16At(b, 14, 256); }},
        {"column table size", TextCell("a"), [](Bytes& b) { Put32At(b, 6, 1028); }},
        {"column table tag", TextCell("a"), [](Bytes& b) { b[10] = 'X'; }},
        {"column record tag", TextCell("a"), [](Bytes& b) { b[kColumnRecord + 4] = 'X'; }},
        {"column record past the block", TextCell("a"), [](Bytes& b) { Put32At(b, kColumnRecord, 0x10000); }},
        {"chunks past the column record", TextCell("a"), [](Bytes& b) { Put16At(b, kColumnRecord + 10, 5); }},
        {"chunk tag", TextCell("a"), [](Bytes& b) { b[kChunkRecord + 4] = 'X'; }},
        {"chunk past the block", TextCell("a"), [](Bytes& b) { Put32At(b, kChunkRecord, 0x10000); }},
        {"more than 64 cells", TextCell("a"), [](Bytes& b) { Put16At(b, kChunkRecord + 8, 65); }},
        {"cell offset past the chunk", TextCell("a"), [](Bytes& b) { Put16At(b, kChunkRecord + 16, 0x2000); }},
        {"text past the chunk", TextCell("a"), [](Bytes& b) { b[kFirstCell + 6] = 200; }},
        {"real number longer than 10 bytes", RealCell(1), [](Bytes& b) { Put16At(b, kFirstCell, 15); }},
        {"formula result type 4", FormulaCell(4, {0, 0}), [](Bytes&) {}},
        {"formula result type 7", FormulaCell(7, {0, 0}), [](Bytes&) {}},
        {"formula result past the chunk", FormulaCell(1, {0, 0, 0, 7}), [](Bytes& b) { b[kFirstCell + 8] = 90; }},
        {"chunk past row 65535", TextCell("a"), [](Bytes& b) {
             Put16At(b, kColumnRecord + 8, 1024);
             Put16At(b, kColumnRecord + 10, 1024);
         }},
    };
    for (const Case& c : cases) {
        Bytes storage = StorageBlock({{0, 0, c.cell}});
        c.damage(storage);
        EXPECT_EQ(ReadSheet(storage).read, QM_ERR_FORMAT) << c.name;
    }
}

TEST_F(SpreadsheetZoneTest, CellsBeforeAnErrorStay) {
    Bytes storage = StorageBlock({{0, 0, TextCell("kept")}, {0, 1, TextCell("broken")}}, {1, 0});
    storage[storage.size() - 7] = 200;  // the second cell's text length runs past the block
    ZoneRead result = ReadSheet(storage);
    EXPECT_EQ(result.read, QM_ERR_FORMAT);
    EXPECT_EQ(result.text, "kept");
}

TEST_F(SpreadsheetZoneTest, EveryPrefixEndsWithAResultCode) {
    const Bytes zone =
        SpreadsheetZone(StorageBlock({{0, 0, TextCell("a")}, {70, 3, RealCell(1.5)}, {1, 3, FormulaCell(3, {1, 'x'})}},
                                     {3, 70}));
    for (size_t length = 0; length < zone.size(); ++length) {
        const Bytes prefix(zone.begin(), zone.begin() + static_cast<long>(length));
        const std::string path = WriteDocument(prefix, "prefix.bin");
        filter_test::ReaderContext context(path, filter_test::OptionsFor("ISO-8859-1"), filter_test::ReportFor());
        context->document_kind = 2;
        const int result = cells::ReadSpreadsheetZone(context.get());
        EXPECT_TRUE(result == QM_ERR_FORMAT || result == QM_ERR_NO_MEMORY) << length << ": " << result;
    }
}

}  // namespace
}  // namespace cell_test
