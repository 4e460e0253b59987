/*
 * Checks how spreadsheet zones become rows of text and which damage to their storage block is
 * refused. Most tests set cells by row and column in a builder sheet and run its bytes through
 * ReadSheet, which calls the reader and then the table writer. Two tests make their own context
 * instead, because they set a table flag beforehand or call the writer twice.
 */
#include <gtest/gtest.h>

#include "contracts/result_codes.h"
#include "tests/filter/cells/cell_reader_fixture.h"

namespace cell_test {
namespace {

using namespace awbuilder;
using SpreadsheetZoneTest = CellReaderTest;

TEST_F(SpreadsheetZoneTest, ReadsEveryCellKindAndFormulaResult) {
    Spreadsheet sheet;
    sheet.Set(0, 0, SmallIntegerCell(-7))
        .Set(0, 1, IntegerCell(70000))
        .Set(0, 2, RealCell(2.5))
        .Set(0, 3, TextCell("hi"));
    sheet.Set(1, 0, BooleanCell(0)).Set(1, 1, BooleanCell(255)).Set(1, 2, ErrorCell(2)).Set(1, 3, ErrorCell(12));
    // The result has to be found behind the formula's own bytes: the first cell carries three of
    // them and still gives 7.
    sheet.Set(2, 0, FormulaCell(SmallIntegerCell(7), {0x11, 0x22, 0x33}))
        .Set(2, 1, FormulaCell(ErrorCell(2)))
        .Set(2, 2, FormulaCell(TextCell("ft")))
        .Set(2, 3, FormulaCell(BooleanCell(1)))
        .Set(2, 4, FormulaCell(RealCell(0.25)));
    sheet.Set(3, 0, RawCell(7, {1, 2}));  // a kind the table does not show
    ZoneRead result = ReadSheet(sheet);
    EXPECT_EQ(result.read, ZoneResult(ZoneEnd::ZonesEnd));
    EXPECT_EQ(result.write, 0);
    EXPECT_EQ(result.text, "-7,70000,2.5,hi\nFALSE,TRUE,#DIV/0!,#ERROR!\n7,#DIV/0!,ft,TRUE,0.25");
    // 4 + 4 + 5 cells; the one of kind 7 is not stored and adds no fourth row.
    EXPECT_EQ(result.stored_cells, 13);
}

TEST_F(SpreadsheetZoneTest, PlacesCellsPastRow64AndColumn0) {
    Spreadsheet sheet;
    // Chunks cover 64 rows, so row 129 is in the third chunk of column 5, while rows 64 to 127 of
    // that column are empty. Storage goes column by column, but the text must go by rows: 70 line
    // ends lead to b and 59 more to c, at 129.
    sheet.Set(0, 5, TextCell("a")).Set(129, 5, TextCell("c")).Set(70, 2, TextCell("b"));
    ZoneRead result = ReadSheet(sheet, QM_FLAG_NO_QUOTES | QM_FLAG_NO_FILLERS);
    EXPECT_EQ(result.read, ZoneResult(ZoneEnd::ZonesEnd));
    EXPECT_EQ(result.text, "a" + std::string(70, '\n') + "b" + std::string(59, '\n') + "c");
}

TEST_F(SpreadsheetZoneTest, SecondSheetOfADocumentGivesNoCells) {
    Bytes data = SpreadsheetZone(Spreadsheet().Set(0, 0, TextCell("a"))).data;
    const Bytes end = TextBytes("FNTM");
    data.insert(data.end(), end.begin(), end.end());
    filter_test::ReaderContext context(WriteDocument(data, "zone.bin"), filter_test::OptionsFor("ISO-8859-1"),
                                       filter_test::ReportFor());
    context->document_kind = 2;
    // Stands for a first sheet already read. The zone is still followed to its end, but its cell
    // is not stored.
    cells::TablesOf(context.get()).first_spreadsheet_done = 1;
    EXPECT_EQ(cells::ReadSpreadsheetZone(context.get(), ZoneEntry{}), ZoneResult(ZoneEnd::ZonesEnd));
    EXPECT_EQ(cells::TablesOf(context.get()).stored_cell_count, 0);
}

TEST_F(SpreadsheetZoneTest, StorageBlockOfLengthFourIsEmpty) {
    // The 4 is the storage block's length, which counts its own word and so leaves nothing for
    // columns. The words of 0 are blocks without data.
    Bytes data = Word32(0);
    for (const Bytes& word : {Word32(0), Word32(4), Word32(0)}) data.insert(data.end(), word.begin(), word.end());
    ZoneRead result = ReadSheet(data);
    EXPECT_EQ(result.read, ZoneResult(ZoneEnd::ZonesEnd));
    EXPECT_EQ(result.stored_cells, 0);
}

// Offsets within a storage block of one column with one chunk.
constexpr size_t kColumnRecord = 1042;
// One column with one chunk takes a 16-byte column record, which puts the chunk at 1058.
constexpr size_t kChunkRecord = kColumnRecord + 16;
// 16 bytes and then 64 cell offsets of two bytes make 144, so the first cell is at 1202.
constexpr size_t kFirstCell = kChunkRecord + 144;

TEST_F(SpreadsheetZoneTest, MalformedStorageIsAFormatError) {
    struct Case {
        const char* name;
        CellValue cell;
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
        {"formula result type 4", FormulaCell(RawCell(4, {0, 0})), [](Bytes&) {}},
        {"formula result type 7", FormulaCell(RawCell(7, {0, 0})), [](Bytes&) {}},
        {"formula result past the chunk", FormulaCell(IntegerCell(7)), [](Bytes& b) { b[kFirstCell + 8] = 90; }},
        {"chunk past row 65535", TextCell("a"),
         [](Bytes& b) {
             // First and last chunk number both become 1024, whose first row would be 1024 * 64 =
             // 65536.
             Put16At(b, kColumnRecord + 8, 1024);
             Put16At(b, kColumnRecord + 10, 1024);
         }},
    };
    for (const Case& c : cases) {
        Bytes data = SpreadsheetZone(Spreadsheet().Set(0, 0, c.cell)).data;
        // The damage is done to a copy, so its offsets count from the storage block. StorageStart
        // still needs the undamaged data for the resize below, as one case spoils the very tag it
        // searches for.
        Bytes storage(data.begin() + static_cast<long>(StorageStart(data)), data.end());
        c.damage(storage);
        data.resize(StorageStart(data));
        data.insert(data.end(), storage.begin(), storage.end());
        EXPECT_EQ(ReadSheet(data).read, QM_ERR_FORMAT) << c.name;
    }
}

TEST_F(SpreadsheetZoneTest, CellsBeforeAnErrorStay) {
    Bytes data = SpreadsheetZone(Spreadsheet().Set(0, 0, TextCell("kept")).Set(0, 1, TextCell("broken"))).data;
    // The match begins at the length byte, 6, which becomes 200. The literal is in two parts
    // because the b of broken would otherwise be read as another hex digit.
    data[OffsetOf(data, TextBytes("\x06"
                                  "broken"))] = 200;  // runs past the block
    ZoneRead result = ReadSheet(data);
    EXPECT_EQ(result.read, QM_ERR_FORMAT);
    EXPECT_EQ(result.text, "kept");
}

TEST_F(SpreadsheetZoneTest, TableGoesOutOnce) {
    Bytes data = SpreadsheetZone(Spreadsheet().Set(0, 0, TextCell("once"))).data;
    const Bytes end = TextBytes("FNTM");
    data.insert(data.end(), end.begin(), end.end());
    const std::string output = PathOf("cells.txt");
    filter_test::ReaderContext context(WriteDocument(data, "zone.bin"), filter_test::OptionsFor("ISO-8859-1"),
                                       filter_test::ReportFor(), output);
    context->document_kind = 2;
    EXPECT_EQ(cells::ReadSpreadsheetZone(context.get(), ZoneEntry{}), ZoneResult(ZoneEnd::ZonesEnd));
    EXPECT_EQ(cells::WriteGatheredCells(context.get()), 0);
    // The second call succeeds as well but adds nothing, so the file holds the cell once.
    EXPECT_EQ(cells::WriteGatheredCells(context.get()), 0);
    context.CloseOutput();
    EXPECT_EQ(filter_test::ReadWholeFile(output), "\"once\"");
}

}  // namespace
}  // namespace cell_test
