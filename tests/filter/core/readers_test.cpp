// Readers driven directly, where the export's result would hide what they did.
#include <algorithm>

#include "filter/core/output.h"
#include "filter/cells/cell_tables.h"
#include "filter/cells/cells.h"
#include "filter/core/style_section.h"
#include "tests/filter/core/reader_context.h"

namespace filter_test {
namespace {

using awbuilder::Bytes;

void PutU16(Bytes& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<uint8_t>(value);
}

// A STYL block whose entries start at 12 + header_word.
Bytes StyleBlock(uint16_t header_word, uint16_t entry_size, const std::vector<std::pair<uint16_t, uint16_t>>& styles) {
    Bytes block(12 + header_word + styles.size() * entry_size);
    PutU16(block, 0, static_cast<uint16_t>(styles.size()));
    PutU16(block, 6, entry_size);
    PutU16(block, 8, header_word);
    for (size_t k = 0; k < styles.size(); ++k) {
        const size_t entry = 12 + header_word + k * entry_size;
        PutU16(block, entry + 8, styles[k].first);
        PutU16(block, entry + 20, styles[k].second);
    }
    return block;
}

class ReadersTest : public FilterTest {
protected:
    ReaderContext ContextOver(const Bytes& document, const ExtractOptions& options = OptionsFor("UTF-8")) {
        return ReaderContext(WriteDocument(document), options, ReportFor());
    }
};

TEST_F(ReadersTest, TheStyleMapEntriesStartWhereTheBlockSays) {
    for (uint16_t header_word : {74, 68}) {
        SCOPED_TRACE(header_word);
        ReaderContext context = ContextOver(Bytes(4));
        const Bytes block = StyleBlock(header_word, 30, {{0, 7}, {3, 9}});
        ASSERT_EQ(cells::ReadStyleMap(context.get(), block.data(), static_cast<int32_t>(block.size())), QM_OK);
        ASSERT_EQ(cells::TablesOf(context.get()).style_map_count, 4);
        EXPECT_EQ(cells::TablesOf(context.get()).style_map[0], 7);
        EXPECT_EQ(cells::TablesOf(context.get()).style_map[3], 9);
    }
}

TEST_F(ReadersTest, AStyleMapBlockTooShortForItsEntriesIsRefused) {
    ReaderContext context = ContextOver(Bytes(4));
    const Bytes block = StyleBlock(74, 30, {{0, 7}, {1, 9}});
    for (size_t cut : {size_t{1}, size_t{30}, block.size() - 8}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(cells::ReadStyleMap(context.get(), block.data(), static_cast<int32_t>(block.size() - cut)), QM_ERR_FORMAT);
    }
    EXPECT_EQ(cells::ReadStyleMap(context.get(), block.data(), 9), QM_ERR_FORMAT);
}

TEST_F(ReadersTest, AStyleSectionMustBeginWithASTYLBlock) {
    awbuilder::Document document;
    document.header.kind = awbuilder::DocumentKind::Spreadsheet;
    document.style.blocks = std::vector<awbuilder::TaggedBlock>{{"NAME", 0, 0, {}, {}, {}}};
    const Bytes bytes = document.Build();
    const std::string end_of_zones = "FNTM";
    const auto at = std::search(bytes.begin(), bytes.end(), end_of_zones.begin(), end_of_zones.end());
    ASSERT_NE(at, bytes.end());
    const Bytes section(at + 4, bytes.end());
    ReaderContext context = ContextOver(section);
    EXPECT_EQ(ReadStyleSection(context.get()), QM_ERR_FORMAT);
}

TEST_F(ReadersTest, AFailedConversionIsAFailedWrite) {
    ReaderContext context(WriteDocument(Bytes(4)), OptionsFor("NO-SUCH-ENCODING"), ReportFor(), PathOf("out.txt"));
    EXPECT_EQ(WriteText(context.get(), "abc", 1, 3), QM_ERR_FORMAT);
    EXPECT_EQ(context->bytes_written, 0u);
}

TEST_F(ReadersTest, OnlyTheFirstPieceWithBytesStartsTheOutput) {
    ReaderContext context(WriteDocument(Bytes(4)), OptionsFor("UTF-16"), ReportFor(), PathOf("out.txt"));
    EXPECT_EQ(WriteText(context.get(), "", 1, 0), QM_OK);  // nothing converted: the output has not started
    EXPECT_EQ(WriteText(context.get(), "A", 1, 1), QM_OK);
    EXPECT_EQ(WriteText(context.get(), "B", 1, 1), QM_OK);
    context.CloseOutput();
    EXPECT_EQ(ReadWholeFile(PathOf("out.txt")), std::string("\xff\xfe" "A\0B\0", 6));
}

TEST_F(ReadersTest, WritesPastTheLimitAreCutAndMarked) {
    ExtractOptions options = OptionsFor("UTF-8", QM_FLAG_FORM_1 | QM_FLAG_LIMIT_OUTPUT);
    options.output_limit = 10;
    ReaderContext context(WriteDocument(Bytes(4)), options, ReportFor(), PathOf("out.txt"));
    EXPECT_EQ(WriteText(context.get(), "12345678", 1, 8), QM_OK);
    EXPECT_EQ(context->limit_marker, 0);
    EXPECT_EQ(WriteText(context.get(), "abcde", 1, 5), QM_ERR_LENGTH_OVER);
    EXPECT_EQ(context->bytes_written, 13u);
    EXPECT_NE(context->limit_marker, 0);
    context.CloseOutput();
    EXPECT_EQ(ReadWholeFile(PathOf("out.txt")), "12345678ab");
}

}  // namespace
}  // namespace filter_test
