// Text zones: the character mapping, the document's character sets and
// two-byte characters across runs.
#include <algorithm>
#include <cstring>

#include "tests/filter/core/filter_fixture.h"

namespace filter_test {
namespace {

using awbuilder::Bytes;
using awbuilder::Document;
using awbuilder::Text;
using awbuilder::TextHex;
using awbuilder::TextRun;

// Checks how the runs of a text zone become UTF-8 output: character mapping, conversion from the
// source character set, characters split between runs, and run tables that contradict the data.
// ExtractRuns puts the given runs into a single zone, writes the document and exports it with the
// wanted source code in the report. The expected texts end in the carriage return that closes the
// zone. Two tests build the document themselves, as they change the header or cut the finished
// bytes.
class TextZoneTest : public FilterTest {
protected:
    Extraction ExtractRuns(const std::vector<TextRun>& runs, uint16_t source_text_code = QM_SOURCE_TEXT_LATIN1) {
        Document document;
        document.AddTextZone(runs);
        return ExtractFile(WriteDocument(document), ReportFor(source_text_code));
    }
};

// Runs that form one zone, the source code to read them with and the expected output, for cases
// whose export must succeed.
struct TextCase {
    const char* what;
    std::vector<TextRun> runs;
    uint16_t source_text_code;
    std::string text;  // UTF-8
};

TEST_F(TextZoneTest, RunsAreMappedAndConverted) {
    const TextCase cases[] = {
        {"control codes",
         {Text("A\tB\x0b"
               "C\x01"
               "D\x0c"
               "E\x02"
               "F\xd0"
               "G")},
         0,
         "A B\rC\rD\rE F-G\r"},
        {"a trailing zero byte is dropped", {Text(std::string("Hi\0", 3))}, 0, "Hi\r"},
        {"Latin-1", {Text("caf\xe9")}, 0, "caf\xc3\xa9\r"},
        {"any other code is Latin-1", {Text("caf\xe9")}, 1252, "caf\xc3\xa9\r"},
        {"Mac OS Roman", {Text("caf\x8e")}, QM_SOURCE_TEXT_MAC_ROMAN, "caf\xc3\xa9\r"},
        {"Shift-JIS", {TextHex("82a0 82a2")}, QM_SOURCE_TEXT_SHIFT_JIS, "\xe3\x81\x82\xe3\x81\x84\r"},
        // A trail byte that would be mapped on its own is copied.
        {"Shift-JIS trail byte", {TextHex("82d0")}, QM_SOURCE_TEXT_SHIFT_JIS, "\xe3\x81\xb2\r"},
        // In single-byte text the lead-byte range holds letters.
        {"control code after a Latin-1 letter", {Text("\xe9\x09x")}, 0, "\xc3\xa9 x\r"},
        {"single-byte run of one high letter", {Text("a"), Text("\xe9")}, 0, "a\xc3\xa9\r"},
    };
    for (const TextCase& test : cases) {
        SCOPED_TRACE(test.what);
        const Extraction extraction = ExtractRuns(test.runs, test.source_text_code);
        EXPECT_EQ(extraction.result, QM_OK);
        EXPECT_EQ(extraction.text, test.text);
    }
}

std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

TEST_F(TextZoneTest, TwoByteCharactersAreKeptWholeAcrossRuns) {
    const TextCase cases[] = {
        {"lead byte ends a run",
         {TextHex("41 82"), TextHex("a0 42")},
         QM_SOURCE_TEXT_SHIFT_JIS,
         "A\xe3\x81\x82"
         "B\r"},
        {"a run of one lead byte", {TextHex("82"), TextHex("a2")}, QM_SOURCE_TEXT_SHIFT_JIS, "\xe3\x81\x84\r"},
        // Longer runs, whose pairs are found a block at a time.
        {"lead byte ends a long run",
         {Text(std::string(64, 'a') + "\x88\x9f\x82"), TextHex("a0")},
         QM_SOURCE_TEXT_SHIFT_JIS,
         std::string(64, 'a') + "\xe4\xba\x9c\xe3\x81\x82\r"},
        {"lead byte ends a run of pairs only",
         {Text(Repeated("\x88\x9f", 32) + "\x82"), TextHex("a0")},
         QM_SOURCE_TEXT_SHIFT_JIS,
         Repeated("\xe4\xba\x9c", 32) + "\xe3\x81\x82\r"},
        {"a long run ends with a second byte that could be a lead byte",
         {Text(Repeated("\x88\x9f", 33)), TextHex("82a0")},
         QM_SOURCE_TEXT_SHIFT_JIS,
         Repeated("\xe4\xba\x9c", 33) + "\xe3\x81\x82\r"},
        {"a lead byte carried out of the last run is dropped",
         {TextHex("41"), TextHex("82")},
         QM_SOURCE_TEXT_SHIFT_JIS,
         "A\r"},
        // The run after a carried byte is read as if the byte began it.
        {"the zero that ends a run after a carried lead byte is dropped",
         {TextHex("41 82"), TextHex("a0 00")},
         QM_SOURCE_TEXT_SHIFT_JIS,
         "A\xe3\x81\x82\r"},
        {"so is a zero that is the second byte of the carried pair",
         {TextHex("82"), TextHex("00")},
         QM_SOURCE_TEXT_SHIFT_JIS,
         "?\r"},
        {"a carried byte takes a byte the map would change",
         {TextHex("82"), TextHex("09 41")},
         QM_SOURCE_TEXT_SHIFT_JIS,
         "?\tA\r"},
        {"a carried byte above the lead bytes takes a lead byte",
         {TextHex("41 fd"), TextHex("82 a0")},
         QM_SOURCE_TEXT_SHIFT_JIS,
         "A?\xe3\x81\x82\r"},
        {"a carried lead byte, then a run that ends with one",
         {TextHex("82"), TextHex("a0 88"), TextHex("9f")},
         QM_SOURCE_TEXT_SHIFT_JIS,
         "\xe3\x81\x82\xe4\xba\x9c\r"},
    };
    for (const TextCase& test : cases) {
        SCOPED_TRACE(test.what);
        const Extraction extraction = ExtractRuns(test.runs, test.source_text_code);
        EXPECT_EQ(extraction.result, QM_OK);
        EXPECT_EQ(extraction.text, test.text);
    }
}

// Long runs find where their pairs start a block at a time: a byte the map
// would change stays as it is where it is the second byte of a pair, in
// every place where blocks meet, after ASCII and after pairs whose second
// byte could itself start one.
TEST_F(TextZoneTest, SecondBytesOfPairsAreNotMappedWhereBlocksMeet) {
    struct EdgeCase {
        const char* bytes;
        const char* text;  // UTF-8
    };
    const EdgeCase cases[] = {
        {"\x82\xd0", "\xe3\x81\xb2"},                      // the second byte 0xD0 would be a dash
        {"\xd0", "-"},                                     // a dash of its own
        {"\x09\x82\xd0", " \xe3\x81\xb2"},                 // a tab before the pair
        {"\x82\x09", "?\t"},                               // a lead byte takes a tab, which the converter leaves
        {"\xfd\xd0", "?\xef\xbe\x90"},                     // so do the three bytes above the lead bytes
        {"\x88\x9f\x82\xd0", "\xe4\xba\x9c\xe3\x81\xb2"},  // a second byte that is also a lead byte
    };
    const std::string tail(100, 'z');
    for (const EdgeCase& c : cases) {
        for (size_t place : {0, 1, 62, 63, 64, 65, 126, 127, 128}) {
            for (const char* filler : {"a", "\x88\x9f"}) {
                std::string before;
                while (before.size() + std::strlen(filler) <= place) before += filler;
                before.resize(place, 'a');
                SCOPED_TRACE(testing::PrintToString(c.bytes) + " after " + testing::PrintToString(before));
                const Extraction extraction = ExtractRuns({Text(before + c.bytes + tail)}, QM_SOURCE_TEXT_SHIFT_JIS);
                ASSERT_EQ(extraction.result, QM_OK);
                const std::string expected = std::string(c.text) + tail + "\r";
                ASSERT_GE(extraction.text.size(), expected.size());
                EXPECT_EQ(extraction.text.substr(extraction.text.size() - expected.size()), expected);
            }
        }
    }
}

TEST_F(TextZoneTest, ARunLongerThanTheWorkBufferIsWrittenWhole) {
    const std::string text(20000, 'x');
    // The short second run shows that reading goes on at the right place after the long one.
    const Extraction extraction = ExtractRuns({Text(text), Text("end")});
    EXPECT_EQ(extraction.result, QM_OK);
    EXPECT_EQ(extraction.text, text + "end\r");
}

// Only the bytes of the run that were read count, and in Shift-JIS a lead
// byte that ends what was read is carried, so it is not written.
TEST_F(TextZoneTest, ARunCutShortByTheEndOfTheFileWritesOnlyItsOwnBytes) {
    struct CutCase {
        TextRun second_run;
        uint16_t source_text_code;
        size_t kept;  // bytes of the second run left in the file
        const char* text;
    };
    const CutCase cases[] = {
        {Text("BBBBBBBB"), QM_SOURCE_TEXT_LATIN1, 3, "AAAAAAAABBB\r"},
        {TextHex("42 82 a0 42 42 42"), QM_SOURCE_TEXT_SHIFT_JIS, 1, "AAAAAAAAB\r"},
        {TextHex("42 82 a0 42 42 42"), QM_SOURCE_TEXT_SHIFT_JIS, 2, "AAAAAAAAB\r"},
        {TextHex("42 82 a0 42 42 42"), QM_SOURCE_TEXT_SHIFT_JIS, 3, "AAAAAAAAB\xe3\x81\x82\r"},
    };
    for (const CutCase& test : cases) {
        SCOPED_TRACE(testing::Message() << "source " << test.source_text_code << ", " << test.kept << " bytes kept");
        Document document;
        document.AddTextZone({Text("AAAAAAAA"), test.second_run});
        const Bytes bytes = document.Build();
        const Bytes second_chunk(test.second_run.bytes.begin(), test.second_run.bytes.begin() + 3);
        const auto at = std::search(bytes.begin(), bytes.end(), second_chunk.begin(), second_chunk.end());
        ASSERT_NE(at, bytes.end());
        const Bytes cut(bytes.begin(), at + static_cast<std::ptrdiff_t>(test.kept));
        const Extraction extraction = ExtractFile(WriteDocument(cut), ReportFor(test.source_text_code));
        EXPECT_EQ(extraction.result, QM_ERR_FORMAT);
        EXPECT_EQ(extraction.text, test.text);
    }
}

// One run that is damaged or empty, with the result its zone must give.
struct DamagedRunCase {
    const char* what;
    TextRun run;
    int result;
};

// The second KWRec of the header may be empty, its size word alone; the
// zone list follows right after the header either way.
TEST_F(TextZoneTest, HeaderKeywordTableOfAnySize) {
    // Checks the empty table, the smallest odd size and a larger one; a wrong step over the table
    // would put the reader at the wrong place for the zone list.
    for (const uint32_t size : {0u, 1u, 106u}) {
        SCOPED_TRACE(size);
        Document document;
        document.header.keyword_table_size = size;
        document.AddTextZone({Text("found")});
        const Extraction extraction = ExtractFile(WriteDocument(document));
        EXPECT_EQ(extraction.result, QM_OK);
        EXPECT_EQ(extraction.text, "found\r");
    }
}

TEST_F(TextZoneTest, InconsistentRunTablesAreRefused) {
    TextRun wrong_chunk = Text("abc");
    // The chunk claims four bytes while the run has three.
    wrong_chunk.chunk_length = 4;
    TextRun empty = Text("");
    TextRun early_start = Text("abc");
    early_start.start = 0;
    DamagedRunCase cases[] = {
        {"chunk length differs from the table", wrong_chunk, QM_ERR_FORMAT},
        {"run of length 0", empty, QM_ERR_FORMAT},
        {"run starts inside the one before", early_start, QM_ERR_FORMAT},
    };
    for (const DamagedRunCase& test : cases) {
        SCOPED_TRACE(test.what);
        // The tested run comes second, behind a sound one, so that its start can be compared with
        // the run before it.
        EXPECT_EQ(ExtractRuns({Text("first"), test.run}).result, test.result);
    }
}

}  // namespace
}  // namespace filter_test
