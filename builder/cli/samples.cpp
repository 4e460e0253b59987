#include "builder/cli/samples.h"

namespace awbuilder {
namespace {

Document Letter() {
    Document document;
    document.header.title = "A letter";
    document.header.author = "Ada Palmer";
    document.header.keyword = "letter, sample";
    document.header.comment = "Word processing in Western text";
    document.header.category = "Correspondence";
    document.AddTextZone({Text("Dear reader,"), ParagraphEnd(), ParagraphEnd(),
                          Text("The quick brown fox jumped over the lazy dog."), Tab(), Text("Caf\xE9 cr\xE8me."),
                          ParagraphEnd(), Text("Yours,"), ParagraphEnd(), Text("Ada")});
    return document;
}

// Shift-JIS text: "日本語の文書です。" and "こんにちは、世界。", the second
// split between runs inside a double-byte character.
Document Japanese() {
    Document document;
    document.header.title = "Japanese";
    document.header.comment = "Shift-JIS text";
    document.AddTextZone({TextHex("93fa 967b 8cea 82cc 95b6 8f91 82c5 82b7 8142"), ParagraphEnd(),
                          TextHex("82b1 82f1 82c9 82bf 82"), TextHex("cd 8141 90a2 8a45 8142"), ParagraphEnd(),
                          TextHex("955c 8c76 8e5a")});
    return document;
}

Document Report() {
    Document inner;
    inner.header.title = "Inner note";
    inner.AddTextZone({Text("This paragraph lives in an embedded document.")});

    Document document;
    document.header.title = "Report with an embedded note";
    document.header.author = "Ada Palmer";
    document.AddTextZone({Text("Before the embedded note."), ParagraphEnd()});
    document.AddObjectZone({PlainObject(), EmbeddedDocument(inner)});
    document.AddTextZone({Text("After the embedded note.")});
    return document;
}

// A small budget: texts, numbers in three formats, formulas with results and an error.
Document Budget() {
    Document document;
    document.header.kind = DocumentKind::Spreadsheet;
    document.header.title = "Budget";
    const uint16_t money = document.AddCellFormat({static_cast<uint8_t>(FormatKind::Fixed), 2, true, true});
    const uint16_t share = document.AddCellFormat({static_cast<uint8_t>(FormatKind::Percent), 1, false, false});
    const uint16_t whole = document.AddCellFormat({static_cast<uint8_t>(FormatKind::Scientific), 2, false, false});
    Spreadsheet sheet;
    sheet.Set(0, 0, TextCell("Item")).Set(0, 1, TextCell("Cost")).Set(0, 2, TextCell("Share"));
    sheet.Set(1, 0, TextCell("Rent")).Set(1, 1, IntegerCell(1200), money).Set(1, 2, RealCell(0.6), share);
    sheet.Set(2, 0, TextCell("Food")).Set(2, 1, RealCell(650.5), money).Set(2, 2, RealCell(0.325), share);
    sheet.Set(3, 0, TextCell("Refund")).Set(3, 1, SmallIntegerCell(-150), money);
    sheet.Set(4, 0, TextCell("Total")).Set(4, 1, FormulaCell(RealCell(1700.5)), money).Set(4, 2, RealCell(1), whole);
    sheet.Set(5, 0, TextCell("Per day")).Set(5, 1, FormulaCell(ErrorCell(2)));
    sheet.Set(6, 0, TextCell("Balanced")).Set(6, 1, FormulaCell(BooleanCell(1)));
    document.AddSpreadsheetZone(sheet);
    return document;
}

// Contacts with a field of each kind, stored out of order.
Document Contacts() {
    Document document;
    document.header.kind = DocumentKind::Database;
    document.header.title = "Contacts";
    Database database;
    database.fields = {{"Name", FieldType::Text},       {"Born", FieldType::Date},
                       {"Calls", FieldType::Number},    {"Group", FieldType::PopUpMenu},
                       {"Active", FieldType::CheckBox}, {"Note", FieldType::Calculated}};
    database.fields[3].items = {"Family", "Friends", "Work"};
    database
        .Add(1, {TextValue("Bob Stone"), NumberValue(35614), NumberValue(3), NumberValue(3), NumberValue(0),
                 CalculatedText("call back")})
        .Add(0, {TextValue("Ann Lee"), NumberValue(29658), NumberValue(12), NumberValue(2), NumberValue(1),
                 CalculatedNumber(4.5)})
        .Add(2, {TextValue("Cy Young"), std::nullopt, std::nullopt, NumberValue(1), NumberValue(1), CalculatedError()});
    document.AddDatabaseZone(database);
    return document;
}

// A memo whose table is a spreadsheet frame after the running text.
Document MemoWithTable() {
    Document document;
    document.header.title = "Memo with a table";
    document.AddTextZone({Text("Figures for the quarter follow."), ParagraphEnd()});
    Spreadsheet sheet;
    sheet.Set(0, 0, TextCell("Month")).Set(0, 1, TextCell("Visitors"));
    sheet.Set(1, 0, TextCell("April")).Set(1, 1, IntegerCell(1520));
    sheet.Set(2, 0, TextCell("May")).Set(2, 1, IntegerCell(1733));
    document.AddSpreadsheetZone(sheet);
    return document;
}

}  // namespace

std::vector<Sample> Samples() {
    return {
        {"letter.cwk", Letter()}, {"japanese.cwk", Japanese()}, {"report-with-note.cwk", Report()},
        {"budget.cwk", Budget()}, {"contacts.cwk", Contacts()}, {"memo-with-table.cwk", MemoWithTable()},
    };
}

}  // namespace awbuilder
