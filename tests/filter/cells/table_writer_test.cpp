/*
 * Builds small linked grids of cells in memory, writes them through cells::WriteTable and compares
 * the exact text that comes out. A CellTable owns the nodes and their texts, a TableCase says how
 * to write them, and Write joins the two with a StringSink that collects the bytes or refuses them
 * after a set number of writes. Kind 3 tables start with a header made from the field list, kind 2
 * tables are plain rows with fillers and separators, and kind 1 gives no text. Cells have to be
 * added in row order within a column, because the helper appends without comparing rows.
 */
#include "filter/cells/table_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "contracts/result_codes.h"

namespace {

// Cells linked as the readers link them: column heads in column order, each
// column's cells in row order.
class CellTable {
public:
    // Keeps its own copy of the text, so a caller may reuse or change its buffer after the call.
    // The returned node is already linked, which lets a test still alter its style, kind or
    // present flag.
    CellNode* Text(uint16_t row, uint16_t column, const char* text, int8_t kind = kCellText) {
        CellNode* cell = Add(row, column, kind);
        texts_.emplace_back(text);
        cell->text = texts_.back().data();
        return cell;
    }
    CellNode* Number(uint16_t row, uint16_t column, double value, int8_t kind = kCellReal) {
        CellNode* cell = Add(row, column, kind);
        cell->value = value;
        return cell;
    }
    CellNode* head() { return &head_; }

private:
    // Walks from the head to the last column head below the wanted column, so the heads stay
    // sorted whatever order columns are added in. With columns 0 and 3 present, adding column 2
    // stops at 0 and links the new head between them.
    CellNode* Add(uint16_t row, uint16_t column, int8_t kind) {
        nodes_.push_back(CellNode{});
        CellNode* cell = &nodes_.back();
        cell->row = row;
        cell->column = column;
        cell->kind = kind;
        cell->present = 1;
        CellNode* column_head = &head_;
        while (column_head->next_column && column_head->next_column->column < column)
            column_head = column_head->next_column;
        if (column_head->next_column && column_head->next_column->column == column) {
            CellNode* last = column_head->next_column;
            while (last->next_in_column) last = last->next_in_column;
            // The new cell becomes the tail of its column. Rows are not compared here, so a test
            // that adds row 2 before row 1 would hand the writer an unordered column.
            last->next_in_column = cell;
        } else {
            cell->next_column = column_head->next_column;
            column_head->next_column = cell;
        }
        return cell;
    }
    // A sentinel, not a cell: its next_column is the first real column, and an empty table is this
    // node with no next column.
    CellNode head_{};
    // A deque leaves existing elements where they are when it grows at the end. The links between
    // nodes and the text pointers into texts_ are raw and would dangle with a vector.
    std::deque<CellNode> nodes_;
    std::deque<std::string> texts_;
};

struct StringSink {
    std::string text;
    int writes_left = -1;  // fail once this reaches 0
    static int32_t Write(void* target, const char* bytes, int32_t length) {
        auto* sink = static_cast<StringSink*>(target);
        // Tested before the count goes down, so writes_left = 1 lets one write through and fails
        // the second. The default -1 matches neither test and never runs out.
        if (sink->writes_left == 0) return QM_ERR_FORMAT;
        if (sink->writes_left > 0) --sink->writes_left;
        sink->text.append(bytes, length);
        return QM_OK;
    }
};

// Stores the length separately and copies no terminator. The name has to fit both FieldDef's name
// array and an 8-bit length.
FieldDef Field(const char* name, uint16_t format_number = 0) {
    FieldDef field{};
    field.name_length = static_cast<uint8_t>(std::strlen(name));
    std::memcpy(field.name, name, field.name_length);
    field.format_number = format_number;
    return field;
}

// The text is kept even when the code is an error, so tests can check what was written before a
// failure.
struct Written {
    int code;
    std::string text;
    bool wrote_something;
};

// How a test's table is written; what a case leaves out is the default.
struct TableCase {
    // Tests set these members with designated initialisers, which must follow the declaration
    // order, so reordering members breaks the calls.
    uint8_t kind;
    uint32_t rows;
    uint32_t flags = 0;
    std::vector<FieldDef> fields = {};
    cells::FormatTables formats = {};
    int writes_allowed = -1;  // the sink fails once this many writes went through
    bool after_other_table = false;
    uint16_t separator = 0;
};

Written Write(CellTable& cells, const TableCase& c) {
    ExtractOptions options{};
    options.flags = c.flags;
    options.cell_separator = c.separator;
    // The table only borrows the nodes, fields, formats and options; all of them outlive the
    // WriteTable call below.
    cells::TableToWrite table{
        c.kind,   cells.head(),       c.rows, c.fields.data(), static_cast<int32_t>(c.fields.size()), c.formats,
        &options, c.after_other_table};
    StringSink sink;
    sink.writes_left = c.writes_allowed;
    bool wrote = false;
    int code = cells::WriteTable(table, {&sink, &StringSink::Write}, &wrote);
    return {code, sink.text, wrote};
}

TEST(DatabaseTable, WritesHeaderAndRecordsInRows) {
    CellTable cells;
    cells.Text(0, 0, "Ann", kCellDatabaseText);
    cells.Number(0, 1, 31, kCellNumber);
    // Bob has no second cell. His row ends after the last cell present, without a trailing
    // separator or filler.
    cells.Text(1, 0, "Bob", kCellDatabaseText);
    Written out = Write(cells, {.kind = 3, .rows = 2, .fields = {Field("Name"), Field("Age")}});
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.text, "\"Name\",\"Age\"\n\"Ann\",\"31\"\n\"Bob\"");
}

// The header's line end belongs to the header, so it appears even when no record follows.
TEST(DatabaseTable, WithoutRecordsGivesTheHeaderOnly) {
    CellTable cells;
    EXPECT_EQ(
        Write(cells, {.kind = 3, .rows = 0, .flags = QM_FLAG_NO_QUOTES, .fields = {Field("Name"), Field("Age")}}).text,
        "Name,Age\n");
}

// Both cells carry style 0 and the same value, yet come out differently: field B's format number 1
// leads to the second format, kind 4 with two decimals, and gives 2.50. The cell's own style plays
// no part in a database table.
TEST(DatabaseTable, FormatsEachColumnByItsField) {
    CellTable cells;
    cells.Number(0, 0, 2.5, kCellNumber)->style = 0;
    cells.Number(0, 1, 2.5, kCellNumber)->style = 0;
    const uint16_t style_map[] = {0, 1};
    const CellFormat formats[] = {CellFormat{}, CellFormat{{}, 4, 2, 0, 0}};
    Written out = Write(cells, {.kind = 3,
                                .rows = 1,
                                .flags = QM_FLAG_NO_QUOTES,
                                .fields = {Field("A"), Field("B", 1)},
                                .formats = {true, style_map, 2, formats, 2}});
    EXPECT_EQ(out.text, "A,B\n2.5,2.50");
}

// The second cell has a field but a sheet kind, and the third has a database kind but no field.
// Both are dropped without leaving a separator behind.
TEST(DatabaseTable, WritesOnlyDatabaseCellsOfItsFields) {
    CellTable cells;
    cells.Text(0, 0, "kept", kCellDatabaseText);
    cells.Text(0, 1, "sheet kind", kCellText);
    cells.Text(0, 2, "no field", kCellDatabaseText);
    EXPECT_EQ(Write(cells, {.kind = 3, .rows = 1, .flags = QM_FLAG_NO_QUOTES, .fields = {Field("A"), Field("B")}}).text,
              "A,B\nkept");
}

TEST(DatabaseTable, FieldWithoutNameIsAFormatError) {
    CellTable cells;
    EXPECT_EQ(Write(cells, {.kind = 3, .rows = 0, .fields = {Field("A"), Field("")}}).code, QM_ERR_FORMAT);
}

TEST(SpreadsheetTable, PrefixesFollowTheOptions) {
    struct Case {
        const char* name;
        // Row and column pairs; the cells get the texts a, b and so on in list order.
        std::vector<std::pair<int, int>> cells;
        uint32_t flags;
        // Only the low byte is used: 0x13B is 0x100 + 0x3B, and 0x3B is the semicolon.
        uint16_t separator;
        std::string expected;
    };
    // Columns 0 and 3 leave two columns between them, hence two quoted fillers, or three bare
    // separators without quotes. Rows before the first cell are not written, but columns before it
    // are filled: a first cell at row 5, column 2 gets two fillers and no line ends. Later rows
    // give one line end per row advanced, so rows 0 and 2 are two apart. A cell in column 255 adds
    // one more line end before the next row.
    const Case cases[] = {
        {"fillers", {{0, 0}, {0, 3}}, 0, 0, "\"a\",\"\",\"\",\"b\""},
        {"no fillers", {{0, 0}, {0, 3}}, QM_FLAG_NO_FILLERS, 0, "\"a\",\"b\""},
        {"no quotes", {{0, 0}, {0, 3}}, QM_FLAG_NO_QUOTES, 0, "a,,,b"},
        {"tab", {{0, 0}, {0, 1}}, QM_FLAG_CUSTOM_SEPARATOR, '\t', "\"a\"\t\"b\""},
        {"separator byte only", {{0, 0}, {0, 1}}, QM_FLAG_CUSTOM_SEPARATOR, 0x13B, "\"a\";\"b\""},
        {"first cell late", {{5, 2}, {6, 0}}, 0, 0, "\"\",\"\",\"a\"\n\"b\""},
        {"empty row", {{0, 0}, {2, 0}}, 0, 0, "\"a\"\n\n\"b\""},
        {"row starting late", {{0, 0}, {1, 2}}, QM_FLAG_NO_FILLERS, 0, "\"a\"\n\"b\""},
        {"after the last column", {{0, 255}, {1, 0}}, QM_FLAG_NO_FILLERS, 0, "\"a\"\n\n\"b\""},
    };
    for (const Case& c : cases) {
        CellTable cells;
        char text[2] = "a";
        for (auto [row, column] : c.cells) {
            cells.Text(static_cast<uint16_t>(row), static_cast<uint16_t>(column), text);
            ++text[0];
        }
        // Ten rows is more than any case uses, so the row count cuts nothing off.
        Written out = Write(cells, {.kind = 2, .rows = 10, .flags = c.flags, .separator = c.separator});
        EXPECT_EQ(out.code, 0) << c.name;
        EXPECT_EQ(out.text, c.expected) << c.name;
    }
}

// Quoted texts double their quotes, so that a CSV reader gets the text back;
// unquoted ones stand as they are. Cells lose only their carriage returns.
TEST(SpreadsheetTable, TextsDoubleTheirQuotesWhenQuotedAndLoseOnlyCarriageReturns) {
    CellTable cells;
    cells.Text(0, 0, "one\r\ntwo \"q\"\t");
    EXPECT_EQ(Write(cells, {.kind = 2, .rows = 1}).text, "\"one\ntwo \"\"q\"\"\t\"");
    // The same table is written a second time, so quotes doubled in the cell's own text would show
    // here.
    EXPECT_EQ(Write(cells, {.kind = 2, .rows = 1, .flags = QM_FLAG_NO_QUOTES}).text, "one\ntwo \"q\"\t");
}

// Header names are quoted like cell texts: the three characters of the name become seven, an outer
// pair around two doubled quotes and the Q.
TEST(DatabaseTable, FieldNamesDoubleTheirQuotesWhenQuoted) {
    CellTable cells;
    cells.Text(0, 0, "He said \"hi\"", kCellDatabaseText);
    EXPECT_EQ(Write(cells, {.kind = 3, .rows = 1, .fields = {Field("\"Q\"")}}).text,
              "\"\"\"Q\"\"\"\n\"He said \"\"hi\"\"\"");
    EXPECT_EQ(Write(cells, {.kind = 3, .rows = 1, .flags = QM_FLAG_NO_QUOTES, .fields = {Field("\"Q\"")}}).text,
              "\"Q\"\nHe said \"hi\"");
}

TEST(SpreadsheetTable, LongRunOfEmptyRowsIsWrittenWhole) {
    CellTable cells;
    cells.Text(0, 1, "a");
    cells.Text(30000, 1, "b");
    // The last cell is in row 30000, so the count must be 30001 to include it. The expected text
    // has one line end per row advanced, then a fresh filler for column 0.
    Written out = Write(cells, {.kind = 2, .rows = 30001});
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.text, "\"\",\"a\"" + std::string(30000, '\n') + "\"\",\"b\"");
}

// The absent cell in row 1 leaves an empty row, hence two line ends between a and b. Row 3 is
// outside a count of 3, and a database kind is ignored in a sheet.
TEST(SpreadsheetTable, SkipsAbsentCellsRowsPastTheCountAndOtherKinds) {
    CellTable cells;
    cells.Text(0, 0, "a");
    cells.Text(1, 0, "gone")->present = 0;
    cells.Text(2, 0, "b");
    cells.Text(2, 1, "database", kCellDatabaseText);
    cells.Text(3, 0, "past");
    EXPECT_EQ(Write(cells, {.kind = 2, .rows = 3, .flags = QM_FLAG_NO_QUOTES}).text, "a\n\nb");
}

TEST(SpreadsheetTable, NumbersAreFormattedByTheirStyle) {
    CellTable cells;
    cells.Number(0, 0, 7, kCellSmallInteger)->style = 1;
    cells.Number(0, 1, 0.125, kCellReal)->style = 0;
    const uint16_t style_map[] = {0, 1};
    const CellFormat formats[] = {CellFormat{{}, 2, 1, 0, 0}, CellFormat{{}, 1, 2, 0, 0}};
    // The literal is split because a hex escape takes every hex digit after it, and the 7 would
    // become part of it. Style 1 selects the second format (two decimals), style 0 the first
    // (percent, one decimal).
    EXPECT_EQ(Write(cells, {.kind = 2, .rows = 1, .formats = {true, style_map, 2, formats, 2}}).text,
              "\"\x5C"
              "7.00\",\"12.5%\"");
}

// The separating line end goes out only with the first cell. The empty row 0 adds none of its own,
// and an empty table writes nothing and leaves the flag false.
TEST(SpreadsheetTable, SecondTableStartsOnANewLineWhenItWritesAnything) {
    CellTable cells;
    cells.Text(1, 0, "frame");
    Written out = Write(cells, {.kind = 2, .rows = 2, .after_other_table = true});
    EXPECT_EQ(out.text, "\n\"frame\"");
    EXPECT_TRUE(out.wrote_something);
    CellTable empty;
    out = Write(empty, {.kind = 2, .rows = 2, .after_other_table = true});
    EXPECT_EQ(out.text, "");
    EXPECT_FALSE(out.wrote_something);
}

TEST(SpreadsheetTable, ErrorsKeepTheCellsWrittenBefore) {
    const CellFormat unknown_kind[] = {CellFormat{{}, 18, 0, 0, 0}};
    const uint16_t style_map[] = {0};
    struct Case {
        const char* name;
        bool text_missing;
        cells::FormatTables formats;
        // One allowed write is enough for the first cell, which relies on its quotes and text
        // going out together.
        int writes_allowed;
    };
    for (const Case& c : {Case{"text cell without text", true, {}, -1},
                          Case{"unknown format", false, {true, style_map, 1, unknown_kind, 1}, -1},
                          Case{"failed write", false, {}, 1}}) {
        CellTable cells;
        cells.Text(0, 0, "a");
        CellNode* second = cells.Number(0, 1, 3);
        // Turns the number into a text cell whose text was never set.
        if (c.text_missing) second->kind = kCellText;
        Written out = Write(cells, {.kind = 2, .rows = 1, .formats = c.formats, .writes_allowed = c.writes_allowed});
        EXPECT_EQ(out.code, QM_ERR_FORMAT) << c.name;
        EXPECT_EQ(out.text.substr(0, 3), "\"a\"") << c.name;
    }
}

// Kind 1 is not an error: the call succeeds and ignores even a valid text cell.
TEST(SpreadsheetTable, WordProcessingWritesNothing) {
    CellTable cells;
    cells.Text(0, 0, "a");
    Written out = Write(cells, {.kind = 1, .rows = 1});
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.text, "");
}

}  // namespace
