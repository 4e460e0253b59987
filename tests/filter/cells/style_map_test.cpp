// The style map that the "STYL" block of the style section gives the cells.
#include "filter/cells/cell_tables.h"
#include "filter/cells/cells.h"
#include "tests/filter/core/reader_context.h"

namespace filter_test {
namespace {

using awbuilder::Bytes;

// High byte first; both bytes must already be in the vector.
void PutU16(Bytes& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<uint8_t>(value);
}

// A STYL block whose entries start at 12 + header_word.
Bytes StyleBlock(uint16_t header_word, uint16_t entry_size, const std::vector<std::pair<uint16_t, uint16_t>>& styles) {
    // Starts as zeros, so fields not set below read as 0. An entry needs at least 22 bytes to hold
    // its second number.
    Bytes block(12 + header_word + styles.size() * entry_size);
    PutU16(block, 0, static_cast<uint16_t>(styles.size()));
    PutU16(block, 6, entry_size);
    PutU16(block, 8, header_word);
    for (size_t k = 0; k < styles.size(); ++k) {
        // With a header word of 74 and entries of 30 bytes, the second entry starts at 12 + 74 +
        // 30 = 116, its style number is at 124 and the number it maps to at 136.
        const size_t entry = 12 + header_word + k * entry_size;
        PutU16(block, entry + 8, styles[k].first);
        PutU16(block, entry + 20, styles[k].second);
    }
    return block;
}

class StyleMapTest : public FilterTest {
protected:
    // The document's content does not matter, since the tests pass the block to ReadStyleMap
    // directly.
    ReaderContext ContextOver(const Bytes& document) {
        return ReaderContext(WriteDocument(document), OptionsFor("UTF-8"), ReportFor());
    }
};

TEST_F(StyleMapTest, TheStyleMapEntriesStartWhereTheBlockSays) {
    for (uint16_t header_word : {74, 68}) {
        SCOPED_TRACE(header_word);
        ReaderContext context = ContextOver(Bytes(4));
        // Styles 0 and 3 give a map of 4, the highest style plus one, so a style number can be
        // used as the index.
        const Bytes block = StyleBlock(header_word, 30, {{0, 7}, {3, 9}});
        ASSERT_EQ(cells::ReadStyleMap(context.get(), block.data(), static_cast<int32_t>(block.size())), QM_OK);
        ASSERT_EQ(cells::TablesOf(context.get()).style_map_count, 4);
        EXPECT_EQ(cells::TablesOf(context.get()).style_map[0], 7);
        EXPECT_EQ(cells::TablesOf(context.get()).style_map[3], 9);
    }
}

TEST_F(StyleMapTest, AStyleMapBlockTooShortForItsEntriesIsRefused) {
    ReaderContext context = ContextOver(Bytes(4));
    const Bytes block = StyleBlock(74, 30, {{0, 7}, {1, 9}});
    // The block has 146 bytes, so the cuts leave 145, 116 and 8. One missing byte is enough to be
    // refused, as is a block with one whole entry left.
    for (size_t cut : {size_t{1}, size_t{30}, block.size() - 8}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(cells::ReadStyleMap(context.get(), block.data(), static_cast<int32_t>(block.size() - cut)),
                  QM_ERR_FORMAT);
    }
    // 9 bytes end in the middle of the header word at 8.
    EXPECT_EQ(cells::ReadStyleMap(context.get(), block.data(), 9), QM_ERR_FORMAT);
}

}  // namespace
}  // namespace filter_test
