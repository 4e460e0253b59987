// Whole documents with spreadsheet and database zones, through the file export.
#include <gtest/gtest.h>

#include "tests/filter/cells/cell_zone_bytes.h"
#include "tests/filter/core/filter_fixture.h"

namespace cell_test {
namespace {

using filter_test::OptionsFor;
using filter_test::ReportFor;

struct Format {
    uint8_t kind, decimals, thousands, parentheses;
};

awbuilder::Zone SheetZone(const std::vector<StoredValue>& cells, uint16_t highest_column, uint16_t highest_row) {
    return awbuilder::RawZone(2, SpreadsheetZone(StorageBlock(cells, {highest_column, highest_row})));
}

// A CELL block laid out as AppleWorks writes it: 20-byte entries after a
// 22-byte header, the format bytes at 10, 11, 14 and 15 of each.
awbuilder::TaggedBlock CellBlock(const std::vector<Format>& formats) {
    awbuilder::TaggedBlock block{"CELL", 20, 10, {}, {}, {}};
    for (const Format& format : formats) {
        Bytes entry(20, 0);
        entry[4] = 0x7F;  // a use count, not a format
        entry[10] = format.kind;
        entry[11] = format.decimals;
        entry[14] = format.thousands;
        entry[15] = format.parentheses;
        block.entries.push_back(entry);
    }
    return block;
}

class CellDocumentTest : public filter_test::FilterTest {
protected:
    filter_test::Extraction Extract(const awbuilder::Document& document, uint32_t flags = 0,
                                    uint16_t source_text = QM_SOURCE_TEXT_LATIN1) {
        return ExtractFile(WriteDocument(document), OptionsFor("UTF-8", QM_FLAG_FORM_1 | flags), ReportFor(source_text));
    }
};

TEST_F(CellDocumentTest, SpreadsheetCellsTakeTheirFormats) {
    awbuilder::Document document;
    document.header.kind = awbuilder::DocumentKind::Spreadsheet;
    document.zones.push_back(SheetZone({{0, 0, RealCell(1234.5, 1)}, {1, 0, RealCell(1234.5, 0)},
                                        {2, 0, RealCell(-0.125, 2)}},
                                       2, 0));
    document.style.styles = {{0, 0}, {1, 1}, {2, 2}};
    document.style.extra_blocks = {CellBlock({{0, 0, 0, 0}, {4, 2, 1, 0}, {2, 1, 0, 1}})};
    const filter_test::Extraction out = Extract(document);
    EXPECT_EQ(out.result, QM_OK);
    EXPECT_EQ(out.text, "\"1,234.50\",\"1234.5\",\"(12.5%)\"");
}

TEST_F(CellDocumentTest, StyleMapWithoutCellRecordFormatsInGeneral) {
    awbuilder::Document document;
    document.header.kind = awbuilder::DocumentKind::Spreadsheet;
    document.zones.push_back(SheetZone({{0, 0, RealCell(2.5, 1)}}, 0, 0));
    document.style.styles = {{0, 0}, {1, 1}};
    const filter_test::Extraction out = Extract(document);
    EXPECT_EQ(out.result, QM_OK);
    EXPECT_EQ(out.text, "\"2.5\"");
}

TEST_F(CellDocumentTest, JapaneseDatesReadAsJapaneseText) {
    awbuilder::Document document;
    document.header.kind = awbuilder::DocumentKind::Spreadsheet;
    const double reiwa_first_day = 43586 - 1462;
    document.zones.push_back(SheetZone({{0, 0, RealCell(reiwa_first_day, 0)}, {1, 0, RealCell(0, 1)}}, 1, 0));
    document.style.styles = {{0, 0}, {1, 1}};
    document.style.extra_blocks = {CellBlock({{11, 0, 0, 0}, {9, 0, 0, 0}})};
    const filter_test::Extraction out = Extract(document, QM_FLAG_NO_QUOTES, QM_SOURCE_TEXT_SHIFT_JIS);
    EXPECT_EQ(out.result, QM_OK);
    EXPECT_EQ(out.text, "令和1年5月1日,1904年1月1日 金曜日");
}

TEST_F(CellDocumentTest, FrameAfterADatabaseFollowsItsTableInItsOwnColumns) {
    Database database;
    database.fields = {{"Name", 0, 0, 0, 0, {{}}}};
    database.values = {{0, 0, TextValue("Bob")}};
    database.record_order = {0};
    awbuilder::Document document;
    document.header.kind = awbuilder::DocumentKind::Database;
    document.zones.push_back(awbuilder::RawZone(3, DatabaseZone(database)));
    document.zones.push_back(SheetZone({{2, 0, TextCell("frame")}}, 2, 0));
    const filter_test::Extraction out = Extract(document);
    EXPECT_EQ(out.result, QM_OK);
    EXPECT_EQ(out.text, "\"Name\"\n\"Bob\"\n\"\",\"\",\"frame\"");
}

TEST_F(CellDocumentTest, FrameInRunningTextFollowsTheText) {
    awbuilder::Document document;
    awbuilder::TextRun run;
    const std::string text = "Before\r";
    run.bytes.assign(text.begin(), text.end());
    document.AddTextZone({run});
    document.zones.push_back(SheetZone({{0, 0, TextCell("a")}, {1, 0, SmallIntegerCell(5)}}, 1, 0));
    const filter_test::Extraction out = Extract(document);
    EXPECT_EQ(out.result, QM_OK);
    EXPECT_EQ(out.text, "Before\r\r\"a\",\"5\"");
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
    EXPECT_EQ(blank.result, QM_ERR_NO_TEXT);
    EXPECT_FALSE(blank.output_exists);
}

}  // namespace
}  // namespace cell_test
