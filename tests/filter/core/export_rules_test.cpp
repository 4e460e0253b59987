// The result rules of the exports: refused paths, missing files, no text,
// the output limit and the debug log.
#include "contracts/merrow.h"
#include "tests/filter/core/filter_fixture.h"

namespace filter_test {
namespace {

using awbuilder::Document;
using awbuilder::Text;

// Checks what a caller of the exports gets back: the result code, the output, and what is left on
// disk. The tests build a document in memory, write it to the fixture's scratch folder, run an
// export over it and compare. Most go through ExtractFile, which writes out.txt, reads it back and
// deletes it, so one call's output cannot be mistaken for the next one's. Tests that need another
// output path or a stream call the exports directly, with one of the two write callbacks or a file
// descriptor behind the stream.
Document OneParagraph(const std::string& text) {
    Document document;
    document.AddTextZone({Text(text)});
    return document;
}

// Refuses any write, so an export over this stream has to report a failure.
int32_t QM_CALL FailingWrite(void*, int32_t, const void*) { return -1; }
// Adds up the lengths in the caller's int32_t and returns the full length, which tells the stream
// that the whole piece was taken.
int32_t QM_CALL CountingWrite(void* count, int32_t length, const void*) {
    *static_cast<int32_t*>(count) += length;
    return length;
}

class ExportRulesTest : public FilterTest {};

TEST_F(ExportRulesTest, SourcesThatCannotBeOpenedAreRefused) {
    const std::string missing = PathOf("missing.cwk");
    // The file name alone has 300 characters; the same path serves below as a source and as an
    // output.
    const std::string long_path = PathOf(std::string(300, 'x'));
    const std::string document = WriteDocument(OneParagraph("Hello"));
    const ExtractOptions options = OptionsFor("UTF-8");
    const ExtractReport report = ReportFor();
    DocProperties properties;
    for (const std::string& source : {missing, long_path}) {
        SCOPED_TRACE(source.size());
        EXPECT_EQ(ExtractFile(source).result, QM_ERR_CANT_OPEN);
        // The stream is null here, yet the result is still the one for a source that cannot be
        // opened.
        EXPECT_EQ(GetTextStreamWithErrCallback(source.c_str(), nullptr, &options, &report, nullptr), QM_ERR_CANT_OPEN);
        // GetProperty answers the same two paths with the format error, not with the code of the
        // text exports.
        EXPECT_EQ(GetProperty(source.c_str(), &options, &properties, &report), QM_ERR_FORMAT);
    }
    // An output path too long for the context's field.
    EXPECT_EQ(GetTextWithErrCallback(document.c_str(), long_path.c_str(), &options, &report, nullptr),
              QM_ERR_CANT_OPEN);
}

TEST_F(ExportRulesTest, OutputInAMissingFolderGives22AndNoFile) {
    const std::string document = WriteDocument(OneParagraph("Hello"));
    // The folder is never created, and the export is expected not to create it either.
    const std::string output = PathOf("no-such-folder/out.txt");
    const ExtractOptions options = OptionsFor("UTF-8");
    const ExtractReport report = ReportFor();
    EXPECT_EQ(GetTextWithErrCallback(document.c_str(), output.c_str(), &options, &report, nullptr), QM_ERR_CANT_OPEN);
    EXPECT_FALSE(Exists(output));
}

TEST_F(ExportRulesTest, TextIsWrittenWithOneCarriageReturnPerZone) {
    Document document;
    document.AddTextZone({Text("First"), awbuilder::ParagraphEnd(), Text("Second")});
    document.AddTextZone({Text("Third")});
    const Extraction extraction = ExtractFile(WriteDocument(document));
    EXPECT_EQ(extraction.result, QM_OK);
    // The paragraph end gives the first \r; the other two come from the ends of the two zones.
    EXPECT_EQ(extraction.text, "First\rSecond\rThird\r");
}

TEST_F(ExportRulesTest, ADocumentWithoutTextGives3003AndNoFile) {
    Document no_zones = OneParagraph("never read");
    // The zone with its text is still added; only the count says that there is none, so the text
    // must not turn up.
    no_zones.zone_count = 0;
    Document drawing;
    drawing.header.kind = awbuilder::DocumentKind::Drawing;
    drawing.AddObjectZone({awbuilder::PlainObject()});
    for (const Document* document : {&no_zones, &drawing}) {
        const Extraction extraction = ExtractFile(WriteDocument(*document));
        EXPECT_EQ(extraction.result, QM_ERR_NO_TEXT);
        // Finding no text must not leave an empty file behind, unlike an output limit of 0, which
        // does.
        EXPECT_FALSE(extraction.output_exists);
    }
}

TEST_F(ExportRulesTest, TheStreamExportReportsNoTextAndFailedWrites) {
    Document empty = OneParagraph("never read");
    empty.zone_count = 0;
    // Both documents are needed at once, so each gets its own name; the default name would make
    // the second overwrite the first.
    const std::string with_text = WriteDocument(OneParagraph("Hello"), "text.cwk");
    const std::string without_text = WriteDocument(empty, "empty.cwk");
    const ExtractOptions options = OptionsFor("UTF-8");
    const ExtractReport report = ReportFor();
    int32_t written = 0;
    MerrowStream counting = MerrowStreamFromCallback(CountingWrite, &written);
    MerrowStream failing = MerrowStreamFromCallback(FailingWrite, nullptr);
    EXPECT_EQ(GetTextStreamWithErrCallback(with_text.c_str(), counting, &options, &report, nullptr), QM_OK);
    // Five letters and the zone's \r make 6.
    EXPECT_EQ(written, 6);
    EXPECT_EQ(GetTextStreamWithErrCallback(without_text.c_str(), counting, &options, &report, nullptr), QM_ERR_NO_TEXT);
    EXPECT_EQ(GetTextStreamWithErrCallback(with_text.c_str(), failing, &options, &report, nullptr), QM_ERR_FORMAT);
    // The counting stream served two exports, so an export does not release the stream it is
    // given; that stays with the caller.
    MerrowReleaseStream(counting);
    MerrowReleaseStream(failing);
}

// A descriptor stream keeps small writes in its buffer: the export hands the
// caller every byte before it returns, and bytes lost on the way fail it.
TEST_F(ExportRulesTest, TheStreamExportDeliversEveryByteToADescriptorBeforeReturning) {
    const std::string source = WriteDocument(OneParagraph("Hello"));
    const ExtractOptions options = OptionsFor("UTF-8");
    const ExtractReport report = ReportFor();
    // Gives the system's own handle on Windows and the POSIX descriptor elsewhere. The FILE still
    // owns it, so it must stay open for as long as the stream is used.
    const auto descriptor_of = [](std::FILE* file) {
#if defined(_WIN32)
        return static_cast<intptr_t>(_get_osfhandle(_fileno(file)));
#else
        return static_cast<intptr_t>(fileno(file));
#endif
    };

    std::FILE* writable = std::fopen(PathOf("stream.txt").c_str(), "wb");
    ASSERT_NE(writable, nullptr);
    MerrowStream stream = MerrowStreamFromDescriptor(descriptor_of(writable));
    EXPECT_EQ(GetTextStreamWithErrCallback(source.c_str(), stream, &options, &report, nullptr), QM_OK);
    // Read before the stream is released and the file closed, since either step could deliver late
    // bytes and hide that the export had not.
    EXPECT_EQ(ReadWholeFile(PathOf("stream.txt")), "Hello\r");
    MerrowReleaseStream(stream);
    std::fclose(writable);

    // Opens the file written above for reading only, so writes to its descriptor fail. The six
    // bytes may fit in the stream's buffer, in which case the failure shows only when the buffer
    // is emptied.
    std::FILE* read_only = std::fopen(PathOf("stream.txt").c_str(), "rb");
    ASSERT_NE(read_only, nullptr);
    stream = MerrowStreamFromDescriptor(descriptor_of(read_only));
    EXPECT_EQ(GetTextStreamWithErrCallback(source.c_str(), stream, &options, &report, nullptr), QM_ERR_FORMAT);
    MerrowReleaseStream(stream);
    std::fclose(read_only);
}

TEST_F(ExportRulesTest, AnUnknownTargetEncodingFailsInsteadOfPassingForSuccess) {
    const Extraction extraction = ExtractFile(WriteDocument(OneParagraph("Hello")), OptionsFor("NO-SUCH-ENCODING"));
    EXPECT_EQ(extraction.result, QM_ERR_FORMAT);
}

// One limit in output bytes, with the result and the file content it must give.
struct LimitCase {
    uint32_t limit;
    int result;
    const char* text;
};

TEST_F(ExportRulesTest, TheOutputLimitCutsTheTextAndDecidesTheResult) {
    const std::string document = WriteDocument(OneParagraph("123456789"));  // 10 bytes with the zone's end
    // At 9 all the digits fit, but the zone's \r would be the tenth byte, so the result is already
    // the one for a crossed limit.
    const LimitCase cases[] = {
        {0, QM_ERR_LENGTH_OVER, ""},
        {4, QM_ERR_LENGTH_OVER, "1234"},
        {9, QM_ERR_LENGTH_OVER, "123456789"},
        {10, QM_OK, "123456789\r"},  // exactly reached is not crossed
    };
    for (const LimitCase& limit : cases) {
        SCOPED_TRACE(limit.limit);
        // The flags argument replaces the default, so QM_FLAG_FORM_1 is named again. OptionsFor
        // sets no limit, which is why the case's own is stored afterwards.
        ExtractOptions options = OptionsFor("UTF-8", QM_FLAG_FORM_1 | QM_FLAG_LIMIT_OUTPUT);
        options.output_limit = limit.limit;
        const Extraction extraction = ExtractFile(document, options);
        EXPECT_EQ(extraction.result, limit.result);
        EXPECT_TRUE(extraction.output_exists);
        EXPECT_EQ(extraction.text, limit.text);
    }
}

TEST_F(ExportRulesTest, TheDebugLogFollowsTheSteps) {
    Document drawing = OneParagraph("Hello");
    drawing.header.kind = awbuilder::DocumentKind::Drawing;  // goes on to the style section
    const std::string source = WriteDocument(drawing);
    const Extraction extraction = ExtractFile(source, OptionsFor("UTF-8", QM_FLAG_FORM_1 | QM_FLAG_DEBUG_LOG));
    EXPECT_EQ(extraction.result, QM_OK);
    // The log is named after the output with .log added. ExtractFile deletes only out.txt, so the
    // log is still there to read.
    const std::string log = ReadWholeFile(PathOf("out.txt.log"));
    const std::string expected = "\nTRV_OSL FILE BEGIN:\n\nThe File Name is:\n" + source +
                                 "\nNow Get Global Information.\nNow Get DSET Information.\nNow Get STYLE Information."
                                 "\nNow Wrtie File begin.\nNow Wrtie File End.\n\nTRV_OSL FILE CLOSED.";
    // Searches for the steps as one unbroken block, so their order and wording count, while other
    // text may stand before or after it.
    EXPECT_NE(log.find(expected), std::string::npos) << log;
}

TEST_F(ExportRulesTest, ALogThatCannotBeOpenedGives22AndNoOutput) {
    const std::string source = WriteDocument(OneParagraph("Hello"));
    // A folder of that name makes opening the log for writing fail, although out.txt itself could
    // be created.
    std::filesystem::create_directory(PathOf("out.txt.log"));  // a folder where the log would go
    const Extraction extraction = ExtractFile(source, OptionsFor("UTF-8", QM_FLAG_FORM_1 | QM_FLAG_DEBUG_LOG));
    EXPECT_EQ(extraction.result, QM_ERR_CANT_OPEN);
    EXPECT_FALSE(extraction.output_exists);
}

}  // namespace
}  // namespace filter_test
