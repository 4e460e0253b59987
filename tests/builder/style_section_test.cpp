/*
 * Checks the section that follows the zone list. The documents have no zones, so the reader gets
 * there at once and then steps through a 24-byte block, the marker, a 2-byte block, a tag with 8
 * more bytes, the STYL block, extra blocks if given, and NAME at the end. These parts can only be
 * reached in this order, since each is found by the length of the one before.
 */
#include <gtest/gtest.h>

#include "tests/builder/document_reader.h"

namespace awbuilder {
namespace {

using testing::ByteReader;

// A reader standing right after the tag that ends the (empty) zone list.
ByteReader AtStyleSection(const Bytes& bytes) {
    ByteReader in = testing::AtZoneList(bytes);
    EXPECT_EQ(in.U16(), 0);
    EXPECT_EQ(in.Tag(), "FNTM");
    return in;
}

// `entries_offset` is counted from the first byte after the block's length word.
struct StylLayoutCase {
    uint8_t version;
    uint16_t entry_size;
    uint16_t entries_offset;
};

class StylLayout : public ::testing::TestWithParam<StylLayoutCase> {};

// For version 6 the word at offset 8 is 74, so entries start at 12 + 74 = 86, and two entries of
// 30 bytes make a block of 146.
TEST_P(StylLayout, EntriesStartAtTwelvePlusTheWordAtOffsetEight) {
    const StylLayoutCase layout = GetParam();
    Document document;
    document.header.version = layout.version;
    document.style.styles = {{3, 0x11}, {7, 0x22}};
    const Bytes bytes = document.Build();

    ByteReader in = AtStyleSection(bytes);
    EXPECT_EQ(in.Block().size(), 24u);
    EXPECT_EQ(in.Tag(), "HDNI");
    EXPECT_EQ(in.Block().size(), 2u);
    EXPECT_EQ(in.Tag(), "STYL");
    in.Skip(8);
    const Bytes styl = in.Block();
    ByteReader block(styl);
    EXPECT_EQ(block.U16(), 2);
    block.Skip(4);
    EXPECT_EQ(block.U16(), layout.entry_size);
    EXPECT_EQ(12 + block.U16(), layout.entries_offset);
    block.Skip(2);
    EXPECT_EQ(block.Tag(), "STYL");
    ASSERT_EQ(styl.size(), layout.entries_offset + 2u * layout.entry_size);
    // Reading the second entry also proves the distance between entries: in version 6 it starts at
    // 86 + 30 = 116, with its first value at 124 and the other at 136.
    ByteReader second(styl, layout.entries_offset + layout.entry_size);
    second.Skip(8);
    EXPECT_EQ(second.U16(), 7);
    second.Skip(10);
    EXPECT_EQ(second.U16(), 0x22);

    const Bytes name = in.Block();
    EXPECT_EQ(ByteReader(name, 12).Tag(), "NAME");
    EXPECT_TRUE(in.AtEnd());
}

INSTANTIATE_TEST_SUITE_P(Versions, StylLayout,
                         ::testing::Values(StylLayoutCase{6, 30, 86}, StylLayoutCase{5, 28, 80},
                                           StylLayoutCase{4, 28, 76}));

TEST(StyleSection, ExtraBlocksStandBetweenStylAndName) {
    Document document;
    TaggedBlock cell;
    cell.tag = "CELL";
    cell.entry_size = 20;
    cell.header_word = 10;
    // An entry of 2 bytes still takes up the full entry size of 20. Entries start at 12 + 10 = 22,
    // so the block is 42 bytes long.
    cell.entries = {Bytes{1, 2}};
    document.style.extra_blocks = {cell};
    const Bytes bytes = document.Build();

    ByteReader in = AtStyleSection(bytes);
    in.Block();
    in.Tag();
    in.Block();
    in.Tag();
    in.Skip(8);
    // ByteReader keeps only a reference to the bytes. The temporary block lives until the end of
    // this statement, so the reader must not be stored.
    EXPECT_EQ(ByteReader(in.Block(), 12).Tag(), "STYL");
    const Bytes block = in.Block();
    ASSERT_EQ(block.size(), 22u + 20u);
    EXPECT_EQ(ByteReader(block, 12).Tag(), "CELL");
    EXPECT_EQ(block[22], 1);
    EXPECT_EQ(block[23], 2);
    EXPECT_EQ(ByteReader(in.Block(), 12).Tag(), "NAME");
}

TEST(StyleSection, MarkerCanBeReplacedOrLeftOut) {
    for (const std::string marker : {"CUTS", ""}) {
        Document document;
        document.style.marker = marker;
        const Bytes bytes = document.Build();
        ByteReader in = AtStyleSection(bytes);
        in.Block();
        // The marker takes as many bytes as it has characters, with no padding, so the next
        // block's length word of 2 must follow directly.
        EXPECT_EQ(in.Text(marker.size()), marker);
        EXPECT_EQ(in.U32(), 2u) << "marker \"" << marker << "\"";
    }
}

}  // namespace
}  // namespace awbuilder
