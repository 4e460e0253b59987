// Writes AppleWorks documents from a description held in plain structs.
//
//   awbuilder::Document doc;
//   doc.header.title = "Notes";
//   doc.AddTextZone({Text("Hello"), ParagraphEnd(), Text("World")});
//   std::vector<uint8_t> bytes = doc.Build();
//
// Everything the readers look at can be set; everything they skip is written as
// zeros. Fields marked "damage" exist to make broken documents for tests.
#ifndef QM_BUILDER_DOCUMENT_BUILDER_H
#define QM_BUILDER_DOCUMENT_BUILDER_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace awbuilder {

using Bytes = std::vector<uint8_t>;

// The byte at header offset 278 (names of 0 and 4 as the real documents use
// them). Any other value can be cast in (damage).
enum class DocumentKind : uint8_t {
    Drawing = 0,
    WordProcessing = 1,
    Spreadsheet = 2,
    Database = 3,
    Painting = 4,
    Other = 5,
};

enum class ZoneType : uint8_t {
    Object = 0,
    Text = 1,
    Spreadsheet = 2,
    Database = 3,
    SkippedA = 4,  // a series of length-prefixed blocks, passed over by seeking
    SkippedB = 5,  // records of a flag word, 8 bytes and a length-prefixed block
};

// --- Header -----------------------------------------------------------------

// A summary string: absent (its record word is 0), or a record holding a
// length byte and up to 255 characters. Longer texts are cut at 255 bytes.
using SummaryString = std::optional<std::string>;

struct Header {
    uint8_t version = 6;  // 6, 5 or 4; byte 0 of the file
    DocumentKind kind = DocumentKind::WordProcessing;
    std::string signature = "BOBO";  // damage: any other 4 bytes
    Bytes title_record;              // skipped by readers; when empty the title word takes 4 bytes
    SummaryString title, category, comment, author, version_info, keyword;
    // The second KWRec, which readers pass over: its size word n, then n + 32
    // bytes when n is not 0 (zeros here). AppleWorks 6 writes 106; 0 is an
    // empty record, the size word alone.
    uint32_t keyword_table_size = 106;
    // The 2-byte TxtObjDSETs field, not used by the readers.
    uint16_t text_object_dsets = 0;
};

// --- Text zones ---------------------------------------------------------------

// One entry of the run table and its chunk of text.
struct TextRun {
    Bytes bytes;
    std::optional<uint32_t> start;         // damage: default is the sum of the earlier runs' lengths
    std::optional<uint16_t> table_length;  // damage: the length in the run table (default bytes.size())
    std::optional<uint32_t> chunk_length;  // damage: the length word before the bytes
};

TextRun Text(std::string_view text);  // the characters as they stand (8-bit, may hold \r, \t, \x82...)
TextRun Text(Bytes bytes);
TextRun TextHex(std::string_view hex);  // e.g. "82a0 82a2" (Shift-JIS); malformed hex gives an empty run
TextRun ParagraphEnd();                 // 0x0D
TextRun Tab();                          // 0x09

// Splits a long text into runs the readers take in one piece (under 8192 bytes).
std::vector<TextRun> RunsOf(std::string_view text, size_t run_size = 4096);

// --- Object zones ---------------------------------------------------------------

struct ObjectEntry {
    uint8_t kind = 1;          // entry byte 0
    uint8_t variant = 0;       // entry byte 2: with kind 8, 5 is an embedded document and 0 a block
    Bytes data;                // the length-prefixed data read before the object itself
    Bytes payload;             // the embedded file, or the skipped block
    bool embeds_self = false;  // payload is replaced by the document being built (see Document::Build)
};

struct Document;
ObjectEntry EmbeddedDocument(const Document& document);
ObjectEntry EmbeddedFile(Bytes file);
ObjectEntry EmbeddedSelf();
ObjectEntry BlockObject(Bytes block);  // kind 8, variant 0
ObjectEntry DataLessObject();          // kind 1, variant 1
ObjectEntry PlainObject();             // kind 1, variant 0

// --- Spreadsheet zones -----------------------------------------------------------

// A cell record's kind byte and the value bytes that follow its style number.
struct CellValue {
    uint8_t kind = 0;
    Bytes bytes;
};

CellValue SmallIntegerCell(int16_t value);  // kind 0
CellValue IntegerCell(int32_t value);       // kind 1
CellValue RealCell(double value);           // kind 2, an extended number
CellValue TextCell(std::string_view text);  // kind 3, at most 255 bytes
CellValue BooleanCell(uint8_t value);       // kind 5: 0 false, else true
CellValue ErrorCell(uint8_t number);        // kind 6: 0 #ERROR!, 1 #N/A!, 2 #DIV/0! ... 9 #TIME!
// Kind 4: the result (any of the kinds above) after the formula's own bytes.
CellValue FormulaCell(const CellValue& result, Bytes formula = {});
CellValue RawCell(uint8_t kind, Bytes bytes);

struct Cell {
    uint16_t row = 0;
    uint8_t column = 0;
    CellValue value;
    uint16_t style = 0;  // looked up in the STYL block, see Document::AddCellFormat
};

struct Spreadsheet {
    std::vector<Cell> cells;
    std::optional<uint16_t> highest_column;  // damage: default the highest column holding a cell
    std::optional<uint16_t> highest_row;     // damage: default the highest row holding a cell

    Spreadsheet& Set(uint16_t row, uint8_t column, CellValue value, uint16_t style = 0);
};

// --- Database zones ------------------------------------------------------------

enum class FieldType : uint8_t {
    Text = 0,
    Number = 1,
    Date = 2,          // values are day numbers
    Time = 3,          // values are fractions of a day
    PopUpMenu = 4,     // values are 1-based item numbers
    CheckBox = 5,      // values are 0 or 1
    RadioButtons = 6,  // as PopUpMenu
    Calculated = 7,
    Summary = 8,  // a calculated value too
};

struct Field {
    Field(std::string name = {}, FieldType type = FieldType::Text) : name(std::move(name)), type(type) {}

    std::string name;  // at most 63 bytes
    FieldType type;
    uint8_t result_type = 0;  // calculated fields: 0 or 1 number, 2 date, 3 time
    uint8_t flags = 0;        // definition byte 118
    uint8_t variant = 0;      // definition byte 121: 7 on a number field, or 8 with flag 0x80 (a second extra block)
    std::vector<std::string> items;                  // pop-up menus and radio buttons
    std::optional<std::vector<Bytes>> extra_blocks;  // damage: replaces the extra data blocks
    std::optional<uint16_t> format;                  // a style number, see Document::AddCellFormat
};

// A stored value record: record word, length bytes and the data.
struct FieldValue {
    Bytes record;
};

FieldValue TextValue(std::string_view text);  // up to 4095 bytes; "" is an empty text
FieldValue NumberValue(double value);         // numbers, dates, times, choices and check boxes
FieldValue CalculatedNumber(double value);
FieldValue CalculatedText(std::string_view text);  // up to 255 bytes
FieldValue CalculatedError();
FieldValue RawValue(Bytes record);

struct Record {
    uint16_t number = 0;                            // the record number that places its values in the chunks
    std::vector<std::optional<FieldValue>> values;  // by field; nullopt: no value stored
};

struct Database {
    std::vector<Field> fields;
    std::vector<Record> records;      // in the order the record list gives
    uint16_t block_pairs = 1;         // E: the zone has 2E + 11 blocks
    bool storage_in_block_3 = false;  // a block 3 longer than 255 bytes is read as the storage block

    // Appends a record; its number defaults to its position in the list.
    Database& Add(std::vector<std::optional<FieldValue>> values);
    Database& Add(uint16_t number, std::vector<std::optional<FieldValue>> values);
};

// --- Zones --------------------------------------------------------------------

// The directory entry that follows a zone's "DSET" tag.
struct DirectoryEntry {
    ZoneType type = ZoneType::Text;
    uint8_t subtype = 0;
    std::optional<uint16_t> number;  // default: the zone's position, counting from 1
    uint16_t own_entry_count = 0;    // offset 0
    uint16_t own_entry_size = 0;     // offset 6
    Bytes own_entries;               // from offset 84
    std::optional<uint32_t> length;  // damage: the length word (default 84 + own_entries)
};

struct Zone {
    DirectoryEntry entry;
    Bytes data;                        // what follows the entry up to the next tag
    std::vector<ObjectEntry> objects;  // object zones: their data is written from these
    bool tagged = true;                // damage: false leaves out this zone's "DSET"
};

Zone TextZone(const std::vector<TextRun>& runs);
Zone ObjectZone(const std::vector<ObjectEntry>& objects);
Zone SpreadsheetZone(const Spreadsheet& sheet);
Zone DatabaseZone(const Database& database);
Zone SkippedZoneA(const std::vector<Bytes>& blocks);  // type 4
Zone SkippedZoneB(const std::vector<Bytes>& blocks);  // type 5, one record per block
// Any type, including ones no reader knows; data is written as it stands.
Zone RawZone(uint8_t type, Bytes data);

// --- Style section --------------------------------------------------------------

// A tagged block: 16-bit count at 0, entry size at 6, header word at 8 (the
// entries start at 12 + that word), tag at 12.
struct TaggedBlock {
    std::string tag;
    uint16_t entry_size = 0;
    uint16_t header_word = 0;
    std::vector<Bytes> entries;      // each padded or cut to entry_size
    std::optional<uint16_t> count;   // damage: default entries.size()
    std::optional<uint32_t> length;  // damage: the block's length word
};

struct StyleEntry {
    uint16_t index = 0;  // entry offset 8
    uint16_t value = 0;  // entry offset 20
};

enum class FormatKind : uint8_t {
    General = 0,
    Currency = 1,
    Percent = 2,
    Scientific = 3,
    Fixed = 4,
    // 5 to 17: date and time forms
};

// An entry of the CELL block.
struct CellFormat {
    uint8_t kind = 0;  // a FormatKind, or a date or time form 5 to 17
    uint8_t decimals = 0;
    bool thousands = false;
    bool parentheses = false;
};

struct StyleSection {
    Bytes first_block = Bytes(24);  // after the tag that ends the zone list
    std::string marker = "HDNI";    // damage: "CUTS", or "" to leave it out
    Bytes second_block = Bytes(2);
    std::vector<StyleEntry> styles;        // the STYL block
    std::vector<CellFormat> cell_formats;  // the CELL block, written when not empty
    // Blocks written after STYL and CELL and before NAME (real documents have CHAR, GRPH, HASH... there).
    std::vector<TaggedBlock> extra_blocks;
    std::optional<std::vector<TaggedBlock>> blocks;  // damage: replaces every tagged block
};

// --- Document -----------------------------------------------------------------

struct Document {
    Header header;
    Bytes garbage_before_zones;          // damage: bytes between the header and the zone count
    std::optional<uint16_t> zone_count;  // damage: default zones.size()
    std::vector<Zone> zones;
    std::string zone_list_end = "FNTM";  // or "DSUM"
    bool has_style_section = true;
    StyleSection style;

    // The Add functions give the new zone for adjustments, valid until the next zone is added.
    Zone& AddZone(Zone zone);
    Zone& AddTextZone(const std::vector<TextRun>& runs) { return AddZone(TextZone(runs)); }
    Zone& AddObjectZone(const std::vector<ObjectEntry>& objects) { return AddZone(ObjectZone(objects)); }
    Zone& AddSpreadsheetZone(const Spreadsheet& sheet) { return AddZone(SpreadsheetZone(sheet)); }
    Zone& AddDatabaseZone(const Database& database) { return AddZone(DatabaseZone(database)); }

    // Adds the format to the CELL block and a STYL entry pointing at it; gives
    // the style number for cells and fields.
    uint16_t AddCellFormat(const CellFormat& format);

    // The document's bytes. An object marked embeds_self holds the bytes this
    // document has when each such object holds an empty file.
    Bytes Build() const;
    [[nodiscard]] bool WriteFile(const std::string& path) const;
};

// About `text_bytes` bytes of Western text in zones of about a megabyte each.
Document LargeTextDocument(size_t text_bytes);

[[nodiscard]] bool WriteBytes(const std::string& path, const Bytes& bytes);
// The 10-byte extended number: sign and 15-bit exponent biased by 16383, then
// a 64-bit mantissa whose first bit weighs 1.
Bytes ExtendedNumber(double value);

// Hex digits, spaces allowed between them ("82a0 82a2"); nullopt when malformed.
std::optional<Bytes> BytesFromHex(std::string_view hex);

}  // namespace awbuilder

#endif
