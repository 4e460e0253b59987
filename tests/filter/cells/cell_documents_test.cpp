// Whole builder documents with spreadsheet and database zones, through the file export.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/filter/core/filter_fixture.h"

namespace cell_test {
namespace {

using namespace awbuilder;
using filter_test::OptionsFor;
using filter_test::ReportFor;

// Extract builds the document, writes it to a file and exports it as UTF-8, with the given flags
// added to QM_FLAG_FORM_1. Tests that call ExtractFile directly, for damaged files and the corpus,
// skip these options.
class CellDocumentTest : public filter_test::FilterTest {
protected:
    filter_test::Extraction Extract(const Document& document, uint32_t flags = 0,
                                    uint16_t source_text = QM_SOURCE_TEXT_LATIN1) {
        return ExtractFile(WriteDocument(document), OptionsFor("UTF-8", QM_FLAG_FORM_1 | flags),
                           ReportFor(source_text));
    }
};

// Suits sheets whose cells need no format of their own. A format index comes from the document's
// AddCellFormat, so tests with formats create the document first and add the zone afterwards.
Document SpreadsheetDocument(const Spreadsheet& sheet) {
    Document document;
    document.header.kind = DocumentKind::Spreadsheet;
    document.AddSpreadsheetZone(sheet);
    return document;
}

// The smallest table, one text field and one record, which exports as the quoted lines Name and
// Bob.
Database NameDatabase() {
    Database database;
    Field name;
    name.name = "Name";
    database.fields = {name};
    database.Add({TextValue("Bob")});
    return database;
}

TEST_F(CellDocumentTest, SpreadsheetCellsTakeTheirFormats) {
    Document document;
    // The formats are stored in the document, and the returned index ties a cell to its format. It
    // is valid only for cells added to this same document.
    const uint16_t fixed = document.AddCellFormat({4, 2, true, false});
    const uint16_t percent = document.AddCellFormat({2, 1, false, true});
    Spreadsheet sheet;
    // The same number appears with and without a format: two decimals and a thousands comma give
    // 1,234.50, and no format gives 1234.5. The third cell is -0.125 times 100 with one decimal,
    // its sign shown as parentheses: (12.5%).
    sheet.Set(0, 0, RealCell(1234.5), fixed).Set(0, 1, RealCell(1234.5)).Set(0, 2, RealCell(-0.125), percent);
    document.header.kind = DocumentKind::Spreadsheet;
    document.AddSpreadsheetZone(sheet);
    const filter_test::Extraction out = Extract(document);
    EXPECT_EQ(out.result, QM_OK);
    EXPECT_EQ(out.text, "\"1,234.50\",\"1234.5\",\"(12.5%)\"");
}

TEST_F(CellDocumentTest, DatabaseFieldsTakeTheirFormats) {
    Document document;
    Database database;
    Field amount;
    amount.name = "Amount";
    amount.type = FieldType::Number;
    amount.format = document.AddCellFormat({1, 2, true, false});
    Field day;
    day.name = "Day";
    day.type = FieldType::Date;
    day.format = document.AddCellFormat({6, 0, false, false});
    database.fields = {amount, day};
    // Values follow the order of the fields. Day number 0 is 1 January 1904, the start of the 1904
    // date system, so a zero date is a real date and not an empty one.
    database.Add({NumberValue(1234.5), NumberValue(0)});
    document.header.kind = DocumentKind::Database;
    document.AddDatabaseZone(database);
    // The Shift-JIS source text makes the date come out in Japanese, and QM_FLAG_NO_QUOTES leaves
    // the values bare, so the comma inside 1,234.50 stands unprotected in the expected line.
    const filter_test::Extraction out = Extract(document, QM_FLAG_NO_QUOTES, QM_SOURCE_TEXT_SHIFT_JIS);
    EXPECT_EQ(out.result, QM_OK);
    EXPECT_EQ(out.text, "Amount,Day\n\\1,234.50,1904年1月1日");
}

TEST_F(CellDocumentTest, StyleMapWithoutCellRecordFormatsInGeneral) {
    Document document = SpreadsheetDocument(Spreadsheet().Set(0, 0, RealCell(2.5), 1));
    // The cell uses style 1, which points to cell record 1, but no cell format was ever added. The
    // number must then appear in general form instead of failing the export.
    document.style.styles = {{0, 0}, {1, 1}};
    const filter_test::Extraction out = Extract(document);
    EXPECT_EQ(out.result, QM_OK);
    EXPECT_EQ(out.text, "\"2.5\"");
}

TEST_F(CellDocumentTest, JapaneseDatesReadAsJapaneseText) {
    Document document;
    const uint16_t era = document.AddCellFormat({11, 0, false, false});
    const uint16_t weekday = document.AddCellFormat({9, 0, false, false});
    // 43586 is 1 May 2019 counted from 1900, and 1462 days separate the 1900 and 1904 date
    // systems. The cell therefore holds 42124, the first day of the Reiwa era, written as year 1.
    const double reiwa_first_day = 43586 - 1462;
    document.header.kind = DocumentKind::Spreadsheet;
    document.AddSpreadsheetZone(
        Spreadsheet().Set(0, 0, RealCell(reiwa_first_day), era).Set(1, 0, RealCell(0), weekday));
    const filter_test::Extraction out = Extract(document, QM_FLAG_NO_QUOTES, QM_SOURCE_TEXT_SHIFT_JIS);
    EXPECT_EQ(out.result, QM_OK);
    EXPECT_EQ(out.text, "令和1年5月1日\n1904年1月1日 金曜日");
}

TEST_F(CellDocumentTest, FrameAfterADatabaseFollowsItsTableInItsOwnColumns) {
    Document document;
    document.header.kind = DocumentKind::Database;
    document.AddDatabaseZone(NameDatabase());
    // The cell sits in column 2, so its row starts with two empty cells. The one-column database
    // above neither shifts nor limits the frame's columns.
    document.AddSpreadsheetZone(Spreadsheet().Set(0, 2, TextCell("frame")));
    const filter_test::Extraction out = Extract(document);
    EXPECT_EQ(out.result, QM_OK);
    EXPECT_EQ(out.text, "\"Name\"\n\"Bob\"\n\"\",\"\",\"frame\"");
}

TEST_F(CellDocumentTest, FrameInRunningTextFollowsTheText) {
    Document document;
    TextRun run;
    const std::string text = "Before\r";
    run.bytes.assign(text.begin(), text.end());
    document.AddTextZone({run});
    // Two rows in one column: rows are joined by a line feed, while the text before the frame
    // keeps its carriage returns. The integer 5 is quoted like the text.
    document.AddSpreadsheetZone(Spreadsheet().Set(0, 0, TextCell("a")).Set(1, 0, SmallIntegerCell(5)));
    const filter_test::Extraction out = Extract(document);
    EXPECT_EQ(out.result, QM_OK);
    EXPECT_EQ(out.text, "Before\r\r\"a\"\n\"5\"");
}

// A database with a choice field, records past 64 and a frame after it.
Document DatabaseWithFrame() {
    Database records = NameDatabase();
    Field choice;
    choice.name = "Colour";
    choice.type = FieldType::PopUpMenu;
    choice.items = {"Red", "Green"};
    records.fields.push_back(choice);
    // The record made by NameDatabase has one value, so it needs a second one to match the field
    // just added. With the 70 records below there are 71.
    records.records[0].values.push_back(NumberValue(2));
    records.Add(70, {TextValue("Ann"), NumberValue(1)});
    Document document;
    document.header.kind = DocumentKind::Database;
    document.AddDatabaseZone(records);
    // Row 65 puts a cell of the frame past 64 rows too, with the rows between left empty.
    document.AddSpreadsheetZone(Spreadsheet().Set(0, 1, TextCell("frame")).Set(65, 0, RealCell(1.5)));
    return document;
}

// Prefixes of the document, and the document with each of its lengths and
// counts (the words that hold a small non-zero value) made huge or negative,
// end with a result code.
TEST_F(CellDocumentTest, CutAndDamagedDocumentsEndWithAResultCode) {
    const Document database = DatabaseWithFrame();
    // Text, formula and error cells with a gap of many rows, so that the damage below can hit
    // several kinds of cell.
    const Document sheet = SpreadsheetDocument(
        Spreadsheet().Set(0, 0, TextCell("a")).Set(70, 3, FormulaCell(TextCell("x"))).Set(2, 3, ErrorCell(3)));
    // Damage may still leave a readable document, so QM_OK is accepted. Any other code than these
    // four fails the test.
    const std::set<int> results = {QM_OK, QM_ERR_NO_MEMORY, QM_ERR_FORMAT, QM_ERR_NO_TEXT};
    for (const Document* document : {&database, &sheet}) {
        const Bytes bytes = document->Build();
        std::vector<Bytes> damaged;
        // Starts at length 0, so an empty file is among the cuts. The step of 5 keeps the number
        // of files down while cutting at odd and even offsets alike.
        for (size_t length = 0; length < bytes.size(); length += 5) {
            damaged.emplace_back(bytes.begin(), bytes.begin() + static_cast<long>(length));
        }
        // Steps by two bytes because a four-byte word may start at any even offset. A two-byte
        // count that follows a zero word is caught as well, since the four bytes together then
        // give a value up to 0xFFFF.
        for (size_t offset = 0; offset + 4 <= bytes.size(); offset += 2) {
            const uint32_t original = uint32_t{bytes[offset]} << 24 | uint32_t{bytes[offset + 1]} << 16 |
                                      uint32_t{bytes[offset + 2]} << 8 | bytes[offset + 3];
            if (original == 0 || original > 0xFFFF) continue;
            // The first word is just below the signed 32-bit limit, so adding 16 already gives
            // 0x80000000. The second is -1 when read as signed and the largest value when read as
            // unsigned.
            for (uint32_t word : {0x7FFFFFF0u, 0xFFFFFFFFu}) {
                Bytes copy = bytes;
                // Stores the word with its high byte first, in the order it was read above: the
                // shifts are 24, 16, 8 and 0.
                for (int i = 0; i < 4; ++i) copy[offset + i] = static_cast<uint8_t>(word >> (24 - 8 * i));
                damaged.push_back(copy);
            }
        }
        for (const Bytes& candidate : damaged) {
            const filter_test::Extraction out = ExtractFile(WriteDocument(candidate));
            EXPECT_TRUE(results.count(out.result)) << out.result;
        }
    }
}

TEST_F(CellDocumentTest, CorpusSpreadsheets) {
    if (!filter_test::CorpusPresent()) GTEST_SKIP() << "no corpus at " << QM_CORPUS_DIR;
    const filter_test::Extraction sheet = ExtractFile(filter_test::CorpusPath("sheet_B-5.0.3_os9.cwk"));
    EXPECT_EQ(sheet.result, QM_OK);
    // Ten text cells in three columns, as the sheet stores them.
    EXPECT_EQ(sheet.text,
              "\"Row1Col1\",\"Row2Col2\",\"Row3Col3\"\n\"Row2Col1\",\"Row2Col2\",\"Row2Col3\"\n"
              "\"Row3Col1\",\"Row3Col2\",\"Row3Col3\"\n\"Row4Col1\"");
    const filter_test::Extraction blank = ExtractFile(filter_test::CorpusPath("blank_sheet_B-5.0.3_os9.cwk"));
    // A sheet without any filled cell is reported as having no text, and no empty output file may
    // stay behind.
    EXPECT_EQ(blank.result, QM_ERR_NO_TEXT);
    EXPECT_FALSE(blank.output_exists);
}

// The zone walk and the write phase: frames after a database, a broken frame,
// and cells when the style section cannot be read.
TEST_F(CellDocumentTest, SecondFrameAfterADatabaseKeepsTheDatabaseTable) {
    Document document;
    document.header.kind = DocumentKind::Database;
    document.AddDatabaseZone(NameDatabase());
    document.AddSpreadsheetZone(Spreadsheet().Set(0, 0, TextCell("first")));
    // The expected text ends with the first frame: the cells of this second one do not appear, and
    // they must not displace the table or the first frame.
    document.AddSpreadsheetZone(Spreadsheet().Set(0, 0, TextCell("second")));
    const filter_test::Extraction out = Extract(document);
    EXPECT_EQ(out.result, QM_OK);
    EXPECT_EQ(out.text, "\"Name\"\n\"Bob\"\n\"first\"");
}

TEST_F(CellDocumentTest, BrokenFrameGivesItsCellsAndTheWalkGoesOn) {
    Zone frame = SpreadsheetZone(Spreadsheet().Set(0, 0, TextCell("kept")).Set(0, 1, TextCell("broken")));
    // The stored form of the cell text: a length byte of 6, then the letters. The next statement
    // turns the length into 200, far more than the text has, so this cell cannot be read while the
    // one before it can.
    const Bytes broken = {6, 'b', 'r', 'o', 'k', 'e', 'n'};
    *std::search(frame.data.begin(), frame.data.end(), broken.begin(), broken.end()) = 200;
    Document document;
    TextRun before, after;
    before.bytes = {'B', '\r'};
    after.bytes = {'A', '\r'};
    document.AddTextZone({before});
    document.AddZone(frame);
    // A text zone behind the broken frame shows that the walk continues: A follows "kept" in the
    // output.
    document.AddTextZone({after});
    const filter_test::Extraction out = Extract(document);
    EXPECT_EQ(out.result, QM_OK);
    EXPECT_EQ(out.text, "B\r\r\"kept\"A\r\r");
}

TEST_F(CellDocumentTest, CellsOutliveAStyleSectionThatCannotBeRead) {
    Document document;
    const uint16_t fixed = document.AddCellFormat({4, 3, false, false});
    document.header.kind = DocumentKind::Spreadsheet;
    document.AddSpreadsheetZone(Spreadsheet().Set(0, 0, RealCell(2.5), fixed));
    // With another marker the section is not recognised, so the format with three decimals is
    // lost. The cell shows 2.5 instead of 2.500, and the export still succeeds.
    document.style.marker = "CUTS";
    const filter_test::Extraction out = Extract(document);
    EXPECT_EQ(out.result, QM_OK);
    EXPECT_EQ(out.text, "\"2.5\"");
}

TEST_F(CellDocumentTest, BrokenFrameIsWrittenOnce) {
    Zone frame = SpreadsheetZone(Spreadsheet().Set(0, 0, TextCell("kept")).Set(0, 1, TextCell("broken")));
    const Bytes broken = {6, 'b', 'r', 'o', 'k', 'e', 'n'};
    *std::search(frame.data.begin(), frame.data.end(), broken.begin(), broken.end()) = 200;
    Document document;
    TextRun before;
    before.bytes = {'B', '\r'};
    document.AddTextZone({before});
    document.AddZone(frame);
    // A sound frame after the broken one must not cause the saved cells to be written again. The
    // expected text holds "kept" once and nothing of this frame.
    document.AddSpreadsheetZone(Spreadsheet().Set(0, 0, TextCell("second")));
    const filter_test::Extraction out = Extract(document);
    EXPECT_EQ(out.result, QM_OK);
    EXPECT_EQ(out.text, "B\r\r\"kept\"");
}

// A frame that the end of the file cuts short inside its cells still gives
// the cells that arrived whole, after the text before it; the result is 3000.
TEST_F(CellDocumentTest, FrameCutShortByTheEndOfTheFileGivesTheCellsThatArrived) {
    Document document;
    TextRun before;
    before.bytes = {'B', '\r'};
    document.AddTextZone({before});
    Spreadsheet sheet;
    for (uint16_t row = 0; row < 10; ++row) sheet.Set(row, 0, TextCell("cell" + std::to_string(row)));
    document.AddSpreadsheetZone(sheet);
    const Bytes bytes = document.Build();
    const std::string sixth = "cell5";
    // Finds the letters of the sixth cell, so the cut falls right before them. Cells 0 to 4 are
    // whole, while the text of cell 5 is missing.
    const auto cut = std::search(bytes.begin(), bytes.end(), sixth.begin(), sixth.end());
    // Without a match the whole document would be exported and the test would no longer check a
    // cut.
    ASSERT_NE(cut, bytes.end());
    const filter_test::Extraction out = ExtractFile(WriteDocument(Bytes(bytes.begin(), cut)));
    // The result reports the damage although text was written, so a caller can get an error and
    // usable output together.
    EXPECT_EQ(out.result, QM_ERR_FORMAT);
    EXPECT_EQ(out.text, "B\r\r\"cell0\"\n\"cell1\"\n\"cell2\"\n\"cell3\"\n\"cell4\"");
}

// The second KWRec of the header may be empty: its size word alone.
TEST_F(CellDocumentTest, HeaderWithAnEmptyKeywordTable) {
    Document sheet = SpreadsheetDocument(Spreadsheet().Set(0, 0, TextCell("a")).Set(0, 1, SmallIntegerCell(7)));
    Document database;
    database.header.kind = DocumentKind::Database;
    database.AddDatabaseZone(NameDatabase());
    // Pointers are used so that the loop changes the two documents themselves and not copies. Both
    // kinds must then export just as they do with a filled table.
    for (Document* document : {&sheet, &database}) document->header.keyword_table_size = 0;
    EXPECT_EQ(Extract(sheet).text, "\"a\",\"7\"");
    EXPECT_EQ(Extract(database).text, "\"Name\"\n\"Bob\"");
}

}  // namespace
}  // namespace cell_test
