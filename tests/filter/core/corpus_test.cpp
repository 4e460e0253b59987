// Every real document of the corpus against what it holds, through both
// text exports.
#include <algorithm>

#include "contracts/merrow.h"
#include "tests/filter/core/filter_fixture.h"

namespace filter_test {
namespace {

// An empty text is still compared, while null skips the comparison.
struct CorpusCase {
    const char* name;
    int result;
    const char* text;  // the whole output; null when it is checked separately
};

// Paragraphs end in a carriage return alone, whichever system saved the document.
constexpr const char* kBrownFox = "The quick brown fox jumped over the lazy dog.\r";

// Two tests walk this table, so a new row is also checked for empty document properties. A blank
// text document still holds one paragraph end and succeeds; a blank drawing or sheet has no text
// at all.
const CorpusCase kCorpus[] = {
    {"brownfox_6.2.9_osx.cwk", QM_OK, kBrownFox},
    {"brownfox_bold_6.2.9_osx.cwk", QM_OK, kBrownFox},
    {"brownfoxstyle_6.2.9_osx.cwk", QM_OK, kBrownFox},
    {"brownfox_5.0v1_win.cwk", QM_OK, kBrownFox},
    // This one was saved without the full stop.
    {"brownfox_B-5.0.3_os9.cwk", QM_OK, "The quick brown fox jumped over the lazy dog\r"},
    {"brownfoxstyle_4.0_6.2.9_osx.cwk", QM_OK, kBrownFox},
    {"blank_6.2.9_osx.cwk", QM_OK, "\r"},
    {"blank_5.0v1_win.cwk", QM_OK, "\r"},
    {"blank_B-5.0.3_os9.cwk", QM_OK, "\r"},
    {"blank_drawing_6.2.9_osx.cwk", QM_ERR_NO_TEXT, ""},
    {"blank_painting_6.2.9_osx.cwk", QM_ERR_NO_TEXT, ""},
    {"drawing_6.2.9_osx.cwk", QM_ERR_NO_TEXT, ""},
    {"drawing_B-5.0.3_os9.cwk", QM_ERR_NO_TEXT, ""},
    {"blank_sheet_B-5.0.3_os9.cwk", QM_ERR_NO_TEXT, ""},
    // What the table writer gives today.
    {"sheet_B-5.0.3_os9.cwk", QM_OK,
     "\"Row1Col1\",\"Row2Col2\",\"Row3Col3\"\n\"Row2Col1\",\"Row2Col2\",\"Row2Col3\"\n"
     "\"Row3Col1\",\"Row3Col2\",\"Row3Col3\"\n\"Row4Col1\""},
    {"lorem_6.2.9_osx.cwk", QM_OK, nullptr},
    {"lorem_5.0v1_win.cwk", QM_OK, nullptr},
    {"alice_6.2.9_osx.cwk", QM_OK, nullptr},
};

// Receives the string given as context when the stream was made. The bytes are taken by length,
// not up to a zero byte, and length must not be negative, as the cast would make it huge.
// Returning length reports that everything was taken.
int32_t QM_CALL AppendToString(void* context, int32_t length, const void* bytes) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), static_cast<size_t>(length));
    return length;
}

class CorpusTest : public FilterTest {
protected:
    // A skip in SetUp keeps the test body from running, so a machine without the corpus reports
    // skipped tests, not failures.
    void SetUp() override {
        if (!CorpusPresent()) GTEST_SKIP() << "no corpus at " << QM_CORPUS_DIR;
    }

    // The stream export, which must give what the file export gives.
    static Extraction ExtractStream(const std::string& source) {
        Extraction extraction;
        // The stream keeps a pointer to extraction.text, so it is released before extraction is
        // returned.
        MerrowStream stream = MerrowStreamFromCallback(AppendToString, &extraction.text);
        const ExtractOptions options = OptionsFor("UTF-8");
        const ExtractReport report = ReportFor();
        extraction.result = GetTextStreamWithErrCallback(source.c_str(), stream, &options, &report, nullptr);
        MerrowReleaseStream(stream);
        return extraction;
    }
};

TEST_F(CorpusTest, EveryDocumentGivesWhatItHolds) {
    for (const CorpusCase& document : kCorpus) {
        SCOPED_TRACE(document.name);
        const std::string path = CorpusPath(document.name);
        const Extraction file = ExtractFile(path);
        EXPECT_EQ(file.result, document.result);
        // Only a document without text leaves no output file; a blank one leaves a file holding a
        // single paragraph end.
        EXPECT_EQ(file.output_exists, document.result != QM_ERR_NO_TEXT);
        // Comparing a string with a null pointer is undefined. The documents with null are checked
        // by the Lorem and Alice tests below.
        if (document.text != nullptr) {
            EXPECT_EQ(file.text, document.text);
        }
        const Extraction stream = ExtractStream(path);
        EXPECT_EQ(stream.result, document.result);
        // Compared with the file export, not with the table, so the long documents with null text
        // are covered here too.
        EXPECT_EQ(stream.text, file.text);
    }
}

TEST_F(CorpusTest, LoremGivesEveryParagraph) {
    const Extraction version6 = ExtractFile(CorpusPath("lorem_6.2.9_osx.cwk"));
    const Extraction version5 = ExtractFile(CorpusPath("lorem_5.0v1_win.cwk"));
    // Searching backwards from position 0 can match only at the start, which makes this a test of
    // the prefix.
    EXPECT_EQ(version6.text.rfind("Lorem ipsum dolor sit amet, consectetur adipiscing elit.", 0), 0u);
    EXPECT_TRUE(version6.text.ends_with("bibendum non lectus.\r\r"));
    // The six include the two that close the text, so the version 5 document holds seven.
    EXPECT_EQ(std::count(version6.text.begin(), version6.text.end(), '\r'), 6);
    // The same paragraphs; the version 5 document ends with one more paragraph end.
    EXPECT_EQ(version5.text, version6.text + "\r");
}

TEST_F(CorpusTest, AliceGivesTheWholeText) {
    const Extraction alice = ExtractFile(CorpusPath("alice_6.2.9_osx.cwk"));
    // Stops here on failure, as the checks below would only repeat it on a missing text.
    ASSERT_EQ(alice.result, QM_OK);
    EXPECT_EQ(alice.text.rfind("ALICE'S ADVENTURES IN WONDERLAND\r\rLewis Carroll\r", 0), 0u);
    EXPECT_NE(alice.text.find("CHAPTER I. Down the Rabbit-Hole\r"), std::string::npos);
    EXPECT_TRUE(alice.text.ends_with("and the happy summer days.\r\r              THE END\r"));
    // The exact count catches a paragraph end lost or doubled anywhere in the middle, which the
    // checks of the start and end cannot see.
    EXPECT_EQ(std::count(alice.text.begin(), alice.text.end(), '\r'), 3338);
    EXPECT_EQ(alice.text.find('\n'), std::string::npos);
}

// None of the real documents holds a summary string. Version 4 and 5 headers
// are laid out differently after their fixed fields: they give an empty record.
TEST_F(CorpusTest, EveryHeaderGivesItsProperties) {
    for (const CorpusCase& document : kCorpus) {
        SCOPED_TRACE(document.name);
        DocProperties properties;
        const ExtractOptions options = OptionsFor("UTF-8");
        const ExtractReport report = ReportFor();
        // Properties are read with success even from drawings, for which the text exports give
        // QM_ERR_NO_TEXT.
        EXPECT_EQ(GetProperty(CorpusPath(document.name).c_str(), &options, &properties, &report), QM_OK);
        for (const char* slot : {properties.title, properties.category, properties.comment, properties.author,
                                 properties.version, properties.keyword})
            EXPECT_STREQ(slot, "");
    }
}

}  // namespace
}  // namespace filter_test
