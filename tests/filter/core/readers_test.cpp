// Readers driven directly, where the export's result would hide what they did.
#include <algorithm>

#include "filter/core/output.h"
#include "filter/core/style_section.h"
#include "tests/filter/core/reader_context.h"

namespace filter_test {
namespace {

using awbuilder::Bytes;

// Calls ReadStyleSection and WriteText directly and checks their results along with the context's
// counters and the bytes in the output file. The input matters only to the style test; the
// WriteText tests use four bytes merely to have a file to open.
class ReadersTest : public FilterTest {
protected:
    ReaderContext ContextOver(const Bytes& document, const ExtractOptions& options = OptionsFor("UTF-8")) {
        // ReaderContext cannot be copied; returning it unnamed builds it in the caller's variable.
        return ReaderContext(WriteDocument(document), options, ReportFor());
    }
};

TEST_F(ReadersTest, AStyleSectionMustBeginWithASTYLBlock) {
    awbuilder::Document document;
    document.header.kind = awbuilder::DocumentKind::Spreadsheet;
    document.style.blocks = std::vector<awbuilder::TaggedBlock>{{"NAME", 0, 0, {}, {}, {}}};
    const Bytes bytes = document.Build();
    const std::string end_of_zones = "FNTM";
    const auto at = std::search(bytes.begin(), bytes.end(), end_of_zones.begin(), end_of_zones.end());
    ASSERT_NE(at, bytes.end());
    // Skips the four-letter tag, so the file starts with the style section, whose first block is
    // NAME.
    const Bytes section(at + 4, bytes.end());
    ReaderContext context = ContextOver(section);
    EXPECT_EQ(ReadStyleSection(context.get()), QM_ERR_FORMAT);
}

TEST_F(ReadersTest, AFailedConversionIsAFailedWrite) {
    ReaderContext context(WriteDocument(Bytes(4)), OptionsFor("NO-SUCH-ENCODING"), ReportFor(), PathOf("out.txt"));
    EXPECT_EQ(WriteText(context.get(), "abc", 1, 3), QM_ERR_FORMAT);
    // Bytes that failed to convert are not counted as written.
    EXPECT_EQ(context->bytes_written, 0u);
}

TEST_F(ReadersTest, OnlyTheFirstPieceWithBytesStartsTheOutput) {
    ReaderContext context(WriteDocument(Bytes(4)), OptionsFor("UTF-16"), ReportFor(), PathOf("out.txt"));
    EXPECT_EQ(WriteText(context.get(), "", 1, 0), QM_OK);  // nothing converted: the output has not started
    EXPECT_EQ(WriteText(context.get(), "A", 1, 1), QM_OK);
    EXPECT_EQ(WriteText(context.get(), "B", 1, 1), QM_OK);
    context.CloseOutput();
    // One byte order mark, then two bytes per letter. The length 6 is given because the text
    // contains zero bytes, and the literal is split because A would be read as part of the hex
    // escape.
    EXPECT_EQ(ReadWholeFile(PathOf("out.txt")), std::string("\xff\xfe"
                                                            "A\0B\0",
                                                            6));
}

TEST_F(ReadersTest, WritesPastTheLimitAreCutAndMarked) {
    ExtractOptions options = OptionsFor("UTF-8", QM_FLAG_FORM_1 | QM_FLAG_LIMIT_OUTPUT);
    options.output_limit = 10;
    ReaderContext context(WriteDocument(Bytes(4)), options, ReportFor(), PathOf("out.txt"));
    EXPECT_EQ(WriteText(context.get(), "12345678", 1, 8), QM_OK);
    EXPECT_EQ(context->limit_marker, 0);
    EXPECT_EQ(WriteText(context.get(), "abcde", 1, 5), QM_ERR_LENGTH_OVER);
    // 8 + 5 = 13: the count covers the bytes that were cut too, while the file stops at the limit
    // of 10 after "ab".
    EXPECT_EQ(context->bytes_written, 13u);
    EXPECT_NE(context->limit_marker, 0);
    context.CloseOutput();
    EXPECT_EQ(ReadWholeFile(PathOf("out.txt")), "12345678ab");
}

}  // namespace
}  // namespace filter_test
