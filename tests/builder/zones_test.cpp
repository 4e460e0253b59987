/*
 * Checks how each sort of zone is written. Every test builds a document, moves a reader to the
 * zone list with AtZoneList, and walks the zones in order, using ReadZoneStart for the tag and
 * directory entry and Block for the parts with a length word. Since a zone's end is not marked,
 * reading the next tag correctly is also the proof that the data before it had the expected size.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/builder/document_reader.h"

namespace awbuilder {
namespace {

using testing::ByteReader;

TEST(TextZone, FourthBlockIsTheRunTableAndEachChunkHoldsItsRun) {
    Document document;
    // The literal is split because a hex escape takes in all hex digits after it: "\x0BC" would be
    // one character. As written, the run has 5 bytes.
    const std::vector<TextRun> runs = {Text("A\tB\x0B"
                                            "C"),
                                       ParagraphEnd(), TextHex("82"), TextHex("a0 00")};
    document.AddTextZone(runs).entry.subtype = 0x20;
    const Bytes bytes = document.Build();

    ByteReader in = testing::AtZoneList(bytes);
    EXPECT_EQ(in.U16(), 1);
    const testing::EntryFields entry = testing::ReadZoneStart(in);
    EXPECT_EQ(entry.length, 84u);
    EXPECT_EQ(entry.type, 1);
    EXPECT_EQ(entry.subtype, 0x20);
    EXPECT_EQ(entry.number, 1);
    for (int block = 1; block <= 3; ++block) in.Block();
    const Bytes table = in.Block();
    // A table entry takes 10 bytes: a 4-byte start, a 2-byte length and 4 more.
    ASSERT_EQ(table.size(), runs.size() * 10);
    ByteReader entries(table);
    // A run starts where the ones before it end, counted in text bytes without the chunks' length
    // words. The first run has 5 bytes, so the second starts at 5.
    uint32_t start = 0;
    for (const TextRun& run : runs) {
        EXPECT_EQ(entries.U32(), start);
        EXPECT_EQ(entries.U16(), run.bytes.size());
        entries.Skip(4);
        start += static_cast<uint32_t>(run.bytes.size());
    }
    for (const TextRun& run : runs) EXPECT_EQ(in.Block(), run.bytes);
    EXPECT_EQ(in.Tag(), "FNTM");
}

// The table says 5 bytes, the chunk's length word says 0xFFFFFFFF, and 3 bytes are there. The
// table itself keeps its true size of 10.
TEST(TextZone, OverriddenLengthsAndStartsAreWrittenAsGiven) {
    TextRun run = Text("abc");
    run.start = 7;
    run.table_length = 5;
    run.chunk_length = 0xFFFFFFFF;
    Document document;
    document.AddTextZone({run});
    const Bytes bytes = document.Build();

    ByteReader in = testing::AtZoneList(bytes);
    in.U16();
    testing::ReadZoneStart(in);
    for (int block = 1; block <= 3; ++block) in.Block();
    EXPECT_EQ(in.U32(), 10u);
    EXPECT_EQ(in.U32(), 7u);
    EXPECT_EQ(in.U16(), 5);
    in.Skip(4);
    // Read as a plain number, because Block would try to take that many bytes and fail at the end
    // of the document.
    EXPECT_EQ(in.U32(), 0xFFFFFFFFu);
    EXPECT_EQ(in.Text(3), "abc");
}

TEST(TextZone, RunsOfSplitsLongTextBelowTheReadBuffer) {
    const std::string text(10000, 'x');
    const std::vector<TextRun> runs = RunsOf(text);
    // Two runs below 8192 bytes could hold 10000, so a count of 3 also fixes that the pieces are
    // smaller than the limit requires.
    ASSERT_EQ(runs.size(), 3u);
    size_t total = 0;
    for (const TextRun& run : runs) {
        EXPECT_LT(run.bytes.size(), 8192u);
        total += run.bytes.size();
    }
    EXPECT_EQ(total, text.size());
}

bool Contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// Reads an object zone's data the way an extracting reader walks it and gives
// the embedded files in order.
std::vector<Bytes> EmbeddedFiles(ByteReader& in, const testing::EntryFields& entry) {
    // Entries become action codes from their bytes 0 and 2: 1 for an embedded file, 2 for one
    // further block, 4 for nothing beyond the object's own block, and 3 for an entry without a
    // block.
    std::vector<int> actions;
    for (size_t k = 0; k < entry.own_entry_count; ++k) {
        const uint8_t kind = entry.own_entries[k * entry.own_entry_size];
        const uint8_t variant = entry.own_entries[k * entry.own_entry_size + 2];
        actions.push_back(kind == 8 && variant == 5   ? 1
                          : kind == 8 && variant == 0 ? 2
                          : kind == 1 && variant == 1 ? 4
                                                      : 3);
    }
    // The size covers the 2-byte count, so size - 2 bytes remain before the two blocks for each
    // counted item.
    const uint32_t size = in.U32();
    const uint16_t count = in.U16();
    in.Skip(size - 2);
    for (int block = 0; block < 2 * count; ++block) in.Block();
    std::vector<Bytes> files;
    for (size_t k = 0; k < actions.size(); ++k) {
        // An entry with action 3 has no block, so the block just read belongs to the next entry
        // that has one. With actions 3, 1 a single block is read, `k` moves on to the second
        // entry, and its file follows.
        in.Block();
        while (actions[k] == 3 && k + 1 < actions.size()) ++k;
        if (actions[k] == 2) in.Block();
        if (actions[k] == 1) {
            // The length includes a 24-byte object header, so the file itself has length - 24
            // bytes.
            const uint32_t length = in.U32();
            EXPECT_GE(length, 24u);
            in.Skip(24);
            files.push_back(in.Take(length - 24));
        }
    }
    return files;
}

Document Note(const std::string& text) {
    Document document;
    document.AddTextZone({Text(text)});
    return document;
}

TEST(ObjectZone, EmbeddedDocumentsStandIntactAfterTheirObjectHeaders) {
    Document middle = Note("middle");
    middle.AddObjectZone({EmbeddedDocument(Note("innermost"))});
    Document document;
    // Own data on an embedding object goes into its block in front of the file and must not end up
    // in the extracted bytes.
    ObjectEntry with_data = EmbeddedDocument(middle);
    with_data.data = {1, 2, 3};
    document.AddObjectZone(
        {PlainObject(), BlockObject({7, 7}), DataLessObject(), with_data, PlainObject(), EmbeddedFile({0x42})});
    document.AddTextZone({Text("after")});
    const Bytes bytes = document.Build();

    ByteReader in = testing::AtZoneList(bytes);
    EXPECT_EQ(in.U16(), 2);
    const testing::EntryFields entry = testing::ReadZoneStart(in);
    EXPECT_EQ(entry.type, 0);
    EXPECT_EQ(entry.own_entry_count, 6);
    EXPECT_EQ(entry.length, 84u + 6 * entry.own_entry_size);
    const std::vector<Bytes> files = EmbeddedFiles(in, entry);
    ASSERT_EQ(files.size(), 2u);
    // The middle document must come out byte for byte as it builds alone, with the innermost one
    // still inside.
    EXPECT_EQ(files[0], middle.Build());
    EXPECT_TRUE(Contains(files[0], Note("innermost").Build()));
    EXPECT_EQ(files[1], Bytes{0x42});
    // A text zone starts here only if the walk used up the object zone's data exactly.
    EXPECT_EQ(testing::ReadZoneStart(in).type, 1);
}

// The nesting stops after one level: the embedded copy is the document as built with an empty file
// in the place of itself.
TEST(ObjectZone, DocumentEmbeddingItselfHoldsItsOwnFirstBuild) {
    Document document = Note("self");
    document.AddObjectZone({EmbeddedSelf()});
    const Bytes bytes = document.Build();

    Document first = Note("self");
    first.AddObjectZone({EmbeddedFile({})});
    ByteReader in = testing::AtZoneList(bytes);
    in.U16();
    testing::ReadZoneStart(in);
    // Passes over the text zone: three blocks and the run table, then the chunk of its single run.
    for (int block = 1; block <= 4; ++block) in.Block();
    in.Block();
    const testing::EntryFields entry = testing::ReadZoneStart(in);
    const std::vector<Bytes> files = EmbeddedFiles(in, entry);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], first.Build());
}

TEST(SkippedZones, EachFormEndsAtTheNextTag) {
    Document document;
    document.AddZone(SkippedZoneA({{1, 2, 3}, {}}));
    document.AddZone(SkippedZoneB({{4, 5}}));
    document.AddZone(RawZone(9, {0xDE, 0xAD}));
    const Bytes bytes = document.Build();

    ByteReader in = testing::AtZoneList(bytes);
    EXPECT_EQ(in.U16(), 3);
    EXPECT_EQ(testing::ReadZoneStart(in).type, 4);
    EXPECT_EQ(in.Block(), (Bytes{1, 2, 3}));
    EXPECT_EQ(in.U32(), 0u);  // an empty block is passed over as 4 bytes
    in.Skip(4);
    EXPECT_EQ(testing::ReadZoneStart(in).type, 5);
    // This form starts with a non-zero word and 8 more bytes before its blocks.
    EXPECT_NE(in.U32(), 0u);
    in.Skip(8);
    EXPECT_EQ(in.Block(), (Bytes{4, 5}));
    const testing::EntryFields raw = testing::ReadZoneStart(in);
    EXPECT_EQ(raw.type, 9);
    // Zones are numbered by their place in the list, starting at 1. The raw bytes read next have
    // no length word of their own.
    EXPECT_EQ(raw.number, 3);
    EXPECT_EQ(in.Take(2), (Bytes{0xDE, 0xAD}));
    EXPECT_EQ(in.Tag(), "FNTM");
}

// Each override changes one written value and nothing else: the count says 5 for two zones, and
// the entry length says 12 although all 84 bytes are still written.
TEST(ZoneList, DamageHatchesChangeOnlyWhatTheyName) {
    Document document;
    document.garbage_before_zones = {'x', 'D', 'y'};
    document.zone_count = 5;
    document.zone_list_end = "DSUM";
    Zone& zone = document.AddTextZone({Text("a")});
    zone.entry.length = 12;
    zone.entry.number = 9;
    document.AddTextZone({Text("b")}).tagged = false;
    const Bytes bytes = document.Build();

    ByteReader in = testing::AtZoneList(bytes);
    EXPECT_EQ(in.Text(3), "xDy");
    EXPECT_EQ(in.U16(), 5);
    EXPECT_EQ(in.Tag(), "DSET");
    EXPECT_EQ(in.U32(), 12u);
    // The zone number is at offset 14 of the entry. ReadZoneStart is no use here, as it would take
    // only the 12 bytes that the length announces.
    in.Skip(14);
    EXPECT_EQ(in.U16(), 9);
    in.Skip(84 - 16);
    for (int block = 1; block <= 5; ++block) in.Block();
    EXPECT_EQ(in.U32(), 84u);  // the second zone's entry, with no "DSET" before it
    in.Skip(84);
    for (int block = 1; block <= 5; ++block) in.Block();
    EXPECT_EQ(in.Tag(), "DSUM");
}

}  // namespace
}  // namespace awbuilder
