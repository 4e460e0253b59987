/*
 * Checks the text form of a document against the builder's own calls. Two tests parse a
 * description, build it, and expect the same bytes as a Document filled in by hand, so a
 * difference in zone order, numbering or defaults shows up as a mismatch. The last test gives
 * ParseDescription malformed texts and checks the exact message, line number included.
 */
#include <gtest/gtest.h>

#include "builder/cli/description.h"
#include "tests/builder/document_reader.h"

namespace awbuilder {
namespace {

// A failed parse is reported with its message but does not stop the helper: whatever the parser
// had filled in is still built, and the caller's comparison runs on that.
Bytes BuildDescription(const std::string& text) {
    Document document;
    std::string error;
    EXPECT_TRUE(ParseDescription(text, ".", document, error)) << error;
    return document.Build();
}

TEST(Description, BuildsWhatTheSameCallsBuild) {
    // The raw literal hands backslashes and quotes over unchanged, so escapes such as `\xE9` and
    // `\t` are decoded by ParseDescription and not by the C++ compiler.
    const Bytes described = BuildDescription(R"(# a sample
version 5
kind database
title "Caf\xE9 \"notes\""
author Ada
keyword ""
text
  subtype 0x20
  run "A\tB"  "C"      # two texts make one run
  para
  tab
  run <82 a0> "\x00"
end
object
  plain
  embed
    title Inner
    text
      run inner
    end
  end
  embed-self
end
skipped-a <0102> <>
skipped-b <03>
zone 9 <dead>
style 3 17
zone-list-end DSUM
)");

    // Stands for the lines between `embed` and its `end`: a title and one text zone, nested in the
    // outer object zone.
    Document inner;
    inner.header.title = "Inner";
    inner.AddTextZone({Text("inner")});
    Document document;
    document.header.version = 5;
    document.header.kind = DocumentKind::Database;
    document.header.title = "Caf\xE9 \"notes\"";
    document.header.author = "Ada";
    document.header.keyword = "";
    // Strings and hex groups on one `run` line join into a single run: "A\tB" and "C" give 4
    // bytes, and <82 a0> with "\x00" gives 82 A0 00. More runs would lengthen the run table and
    // change the bytes.
    document.AddTextZone({Text("A\tBC"), ParagraphEnd(), Tab(), Text(Bytes{0x82, 0xA0, 0x00})}).entry.subtype = 0x20;
    document.AddObjectZone({PlainObject(), EmbeddedDocument(inner), EmbeddedSelf()});
    // The hex groups <0102> and <> become two blocks, the second without bytes.
    document.AddZone(SkippedZoneA({{1, 2}, {}}));
    document.AddZone(SkippedZoneB({{3}}));
    document.AddZone(RawZone(9, {0xDE, 0xAD}));
    document.style.styles = {{3, 17}};
    document.zone_list_end = "DSUM";
    EXPECT_EQ(described, document.Build());
}

// Covers the cell values and the field types with their formats. Row 70 lies past the first 64
// rows, so its value belongs in chunk 1, slot 6 (70 = 64 + 6), and the sheet needs a second chunk
// in that column.
TEST(Description, CellZonesBuildWhatTheSameCallsBuild) {
    const Bytes described = BuildDescription(R"(kind spreadsheet
cell-format money fixed decimals 2 thousands parentheses
spreadsheet
  cell 0 0 text "Item"
  cell 70 3 real -2.5 style money
  cell 1 0 small -7
  cell 2 0 integer 100000
  cell 3 0 bool 1
  cell 4 0 error 2
  cell 5 0 formula integer 7 style money
end
database
  field Name text
  field Group popup format money items Family "Close friends"
  field Total calculated result date
  record 64: "Bob" "Close friends" error
  record "" 2 "txt"
  record - - 1.5
end
)");

    Document document;
    document.header.kind = DocumentKind::Spreadsheet;
    // AddCellFormat returns the number by which cells and fields refer to the format; the
    // description uses the name `money` for it.
    const uint16_t money = document.AddCellFormat({static_cast<uint8_t>(FormatKind::Fixed), 2, true, true});
    Spreadsheet sheet;
    sheet.Set(0, 0, TextCell("Item"))
        .Set(70, 3, RealCell(-2.5), money)
        .Set(1, 0, SmallIntegerCell(-7))
        .Set(2, 0, IntegerCell(100000))
        .Set(3, 0, BooleanCell(1))
        .Set(4, 0, ErrorCell(2))
        .Set(5, 0, FormulaCell(IntegerCell(7)), money);
    document.AddSpreadsheetZone(sheet);
    Database database;
    database.fields = {{"Name", FieldType::Text}, {"Group", FieldType::PopUpMenu}, {"Total", FieldType::Calculated}};
    database.fields[1].format = money;
    // A popup value is stored as its position in this list, counted from 1. "Close friends" in the
    // first record therefore equals NumberValue(2), which the second record writes directly as 2.
    database.fields[1].items = {"Family", "Close friends"};
    database.fields[2].result_type = 2;
    // `record 64:` sets the record number, while the other two records leave it to Add. A `-`
    // leaves the field without a value.
    database.Add(64, {TextValue("Bob"), NumberValue(2), CalculatedError()})
        .Add({TextValue(""), NumberValue(2), CalculatedText("txt")})
        .Add({std::nullopt, std::nullopt, CalculatedNumber(1.5)});
    document.AddDatabaseZone(database);
    EXPECT_EQ(described, document.Build());
}

TEST(Description, ErrorsNameTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"title \"open", "line 1: text not closed by \""},
        {"\n run <8>", "line 2: malformed hex bytes"},
        {"title \"\\q\"", "line 1: unknown escape \\q"},
        {"version 300", "line 1: \"300\" is not a number up to 255"},
        {"text\n run a\n", "line 1: block has no \"end\""},
        {"text\n bold\nend", "line 2: unknown keyword \"bold\" in a text zone"},
        {"end", "line 1: \"end\" without a block to close"},
        {"object\n embed-file missing.cwk\nend", "line 2: cannot read missing.cwk"},
        {"title", "line 1: \"title\" needs 1 argument(s)"},
        {"spreadsheet\n cell 0 300 text a\nend", "line 2: a cell needs a row (0 to 65535) and a column (0 to 255)"},
        {"spreadsheet\n cell 0 0 small 40000\nend", "line 2: \"40000\" is not a 16-bit integer"},
        {"spreadsheet\n cell 0 0 text a style none\nend", "line 2: no cell format named \"none\""},
        {"database\n field A number\n record x\nend", "line 3: \"x\" is not a number"},
        {"database\n field A text\n record a b\nend", "line 3: more values than fields"},
    };
    // Each case gets a new document and error string, so nothing is carried over, and the input is
    // printed to tell which case failed.
    for (const auto& c : cases) {
        Document document;
        std::string error;
        EXPECT_FALSE(ParseDescription(c.text, ".", document, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
}  // namespace awbuilder
