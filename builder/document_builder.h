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
#include <vector>

namespace awbuilder {

using Bytes = std::vector<uint8_t>;

// The byte at header offset 278. Any other value can be cast in (damage).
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
TextRun ParagraphEnd();                // 0x0D
TextRun Tab();                         // 0x09

// Splits a long text into runs the readers take in one piece (under 8192 bytes).
std::vector<TextRun> RunsOf(std::string_view text, size_t run_size = 4096);

// --- Object zones ---------------------------------------------------------------

struct ObjectEntry {
  uint8_t kind = 1;     // entry byte 0
  uint8_t variant = 0;  // entry byte 2: with kind 8, 5 is an embedded document and 0 a block
  Bytes data;           // the length-prefixed data read before the object itself
  Bytes payload;        // the embedded file, or the skipped block
  bool embeds_self = false;  // payload is replaced by the document being built (see Document::Build)
};

struct Document;
ObjectEntry EmbeddedDocument(const Document& document);
ObjectEntry EmbeddedFile(Bytes file);
ObjectEntry EmbeddedSelf();
ObjectEntry BlockObject(Bytes block);  // kind 8, variant 0
ObjectEntry DataLessObject();          // kind 1, variant 1
ObjectEntry PlainObject();             // kind 1, variant 0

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
  std::vector<Bytes> entries;           // each padded or cut to entry_size
  std::optional<uint16_t> count;        // damage: default entries.size()
  std::optional<uint32_t> length;       // damage: the block's length word
};

struct StyleEntry {
  uint16_t index = 0;  // entry offset 8
  uint16_t value = 0;  // entry offset 20
};

struct StyleSection {
  Bytes first_block = Bytes(24);    // after the tag that ends the zone list
  std::string marker = "HDNI";      // damage: "CUTS", or "" to leave it out
  Bytes second_block = Bytes(2);
  std::vector<StyleEntry> styles;   // the STYL block
  // Blocks written after STYL and before NAME (e.g. a CELL block).
  std::vector<TaggedBlock> extra_blocks;
  std::optional<std::vector<TaggedBlock>> blocks;  // damage: replaces every tagged block
};

// --- Document -----------------------------------------------------------------

struct Document {
  Header header;
  Bytes garbage_before_zones;        // damage: bytes between the header and the zone count
  std::optional<uint16_t> zone_count;  // damage: default zones.size()
  std::vector<Zone> zones;
  std::string zone_list_end = "FNTM";  // or "DSUM"
  bool has_style_section = true;
  StyleSection style;

  Zone& AddZone(Zone zone);
  Zone& AddTextZone(const std::vector<TextRun>& runs) { return AddZone(TextZone(runs)); }
  Zone& AddObjectZone(const std::vector<ObjectEntry>& objects) { return AddZone(ObjectZone(objects)); }

  // The document's bytes. An object marked embeds_self holds the bytes this
  // document has when each such object holds an empty file.
  Bytes Build() const;
  [[nodiscard]] bool WriteFile(const std::string& path) const;
};

// About `text_bytes` bytes of Western text in zones of about a megabyte each.
Document LargeTextDocument(size_t text_bytes);

[[nodiscard]] bool WriteBytes(const std::string& path, const Bytes& bytes);
// Hex digits, spaces allowed between them ("82a0 82a2"); nullopt when malformed.
std::optional<Bytes> BytesFromHex(std::string_view hex);

}  // namespace awbuilder

#endif
