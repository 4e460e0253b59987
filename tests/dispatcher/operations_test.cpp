// The dispatcher's operations end to end: kind detection, text and property
// extraction through the filter, the source text, the error callback and the
// ordinals that only exist.
#include <filesystem>

#include "dispatcher/unused_ordinals.h"
#include "tests/dispatcher/dispatcher_fixture.h"

namespace {

using awbuilder::Text;
using awbuilder::TextHex;

// Comparing raw bytes covers every field and any padding, so the test still holds when
// FileKindInfo gains a field.
bool IsZero(const FileKindInfo& kind) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&kind);
    for (size_t at = 0; at < sizeof(kind); ++at) {
        if (bytes[at] != 0) return false;
    }
    return true;
}

struct CorpusKind {
    const char* file;
    const char* kind;
};

TEST(GetFileKind, NamesTheKindOfEveryCorpusDocument) {
    if (!std::filesystem::is_directory(QM_CORPUS_DIR)) GTEST_SKIP() << "no corpus at " << QM_CORPUS_DIR;
    const CorpusKind cases[] = {
        {"alice_6.2.9_osx.cwk", "Apple Works WP"},         {"blank_5.0v1_win.cwk", "Apple Works WP"},
        {"blank_6.2.9_osx.cwk", "Apple Works WP"},         {"blank_B-5.0.3_os9.cwk", "Apple Works WP"},
        {"blank_drawing_6.2.9_osx.cwk", "Apple Works DR"}, {"blank_painting_6.2.9_osx.cwk", "Apple Works PT"},
        {"blank_sheet_B-5.0.3_os9.cwk", "Apple Works SS"}, {"brownfox_5.0v1_win.cwk", "Apple Works WP"},
        {"brownfox_6.2.9_osx.cwk", "Apple Works WP"},      {"brownfox_B-5.0.3_os9.cwk", "Apple Works WP"},
        {"brownfox_bold_6.2.9_osx.cwk", "Apple Works WP"}, {"brownfoxstyle_4.0_6.2.9_osx.cwk", "Apple Works WP"},
        {"brownfoxstyle_6.2.9_osx.cwk", "Apple Works WP"}, {"drawing_6.2.9_osx.cwk", "Apple Works DR"},
        {"drawing_B-5.0.3_os9.cwk", "Apple Works DR"},     {"lorem_5.0v1_win.cwk", "Apple Works WP"},
        {"lorem_6.2.9_osx.cwk", "Apple Works WP"},         {"sheet_B-5.0.3_os9.cwk", "Apple Works SS"},
    };
    for (const CorpusKind& c : cases) {
        const std::string path = std::string(QM_CORPUS_DIR) + "/" + c.file;
        FileKindInfo kind;
        std::memset(&kind, 0xAA, sizeof(kind));
        ASSERT_EQ(GetFileKind(path.c_str(), &kind), QM_OK) << c.file;
        EXPECT_STREQ(kind.kind_name, c.kind) << c.file;
        EXPECT_EQ(kind.protection, 0) << c.file;
    }
}

TEST_F(DispatcherTest, GetFileKindLeavesTheRecordZeroedForWhatItDoesNotRecognise) {
    const std::string not_appleworks = folder_.File("notes.txt");
    std::ofstream(not_appleworks) << "Just some text, long enough to hold a header.";
    // 300 characters is over the longest accepted path of 259. No such file exists either, yet
    // QM_ERR_CANT_DETECT_FILE is expected and not QM_ERR_FILE_NOT_FOUND, so the length is judged
    // first.
    const std::string long_path(300, 'a');
    // The paths are borrowed pointers into the strings above, which must live as long as the
    // table.
    struct Case {
        const char* what;
        const char* path;
        int32_t result;
    } cases[] = {
        {"missing", "no-such-folder/missing.cwk", QM_ERR_FILE_NOT_FOUND},
        {"not AppleWorks", not_appleworks.c_str(), QM_ERR_CANT_DETECT_FILE},
        {"long path", long_path.c_str(), QM_ERR_CANT_DETECT_FILE},
        {"null path", nullptr, QM_ERR_CANT_DETECT_FILE},
    };
    for (const Case& c : cases) {
        FileKindInfo kind;
        std::memset(&kind, 0xAA, sizeof(kind));
        EXPECT_EQ(GetFileKind(c.path, &kind), c.result) << c.what;
        EXPECT_TRUE(IsZero(kind)) << c.what;
    }
    // A null record must not be written to, not even to zero it; the call still answers with a
    // result code.
    EXPECT_EQ(GetFileKind(not_appleworks.c_str(), nullptr), QM_ERR_CANT_DETECT_FILE);
}

TEST_F(DispatcherTest, GetTextWritesTheTextInTheNamedEncoding) {
    const std::string path =
        Write("letter.cwk", TextDocument({Text("Dear reader,"), awbuilder::ParagraphEnd(), Text("Caf\xe9 cr\xe8me.")}));
    int32_t result = -1;
    EXPECT_EQ(TextOf(path, Utf8Options(), &result), "Dear reader,\rCaf\xc3\xa9 cr\xc3\xa8me.\r");
    EXPECT_EQ(result, QM_OK);
    EXPECT_TRUE(reported_errors.empty());
}

TEST_F(DispatcherTest, GetTextReadsCorpusDocumentsOfEveryVersion) {
    if (!std::filesystem::is_directory(QM_CORPUS_DIR)) GTEST_SKIP() << "no corpus at " << QM_CORPUS_DIR;
    for (const char* file : {"brownfox_6.2.9_osx.cwk", "brownfox_5.0v1_win.cwk", "brownfox_B-5.0.3_os9.cwk",
                             "brownfoxstyle_4.0_6.2.9_osx.cwk"}) {
        int32_t result = -1;
        const std::string text = TextOf(std::string(QM_CORPUS_DIR) + "/" + file, Utf8Options(), &result);
        EXPECT_EQ(result, QM_OK) << file;
        // rfind with position 0 can match only at the very start, so this checks the prefix and
        // leaves the rest of the document open.
        EXPECT_EQ(text.rfind("The quick brown fox jumped over the lazy dog", 0), 0u) << file << ": " << text;
    }
}

TEST_F(DispatcherTest, GetTextTellsTheSourceTextOfEachDocument) {
    struct Case {
        const char* what;
        awbuilder::TextRun run;
        const char* utf8;
    } cases[] = {
        {"Shift-JIS", TextHex("82a0 82a2 82a4"), "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\r"},
        {"Mac OS Roman",
         Text("\xd2"
              "caf\x8e\xd3 "),
         "\xe2\x80\x9c"
         "caf\xc3\xa9\xe2\x80\x9d \r"},
        {"Latin-1", Text("caf\xe9 "), "caf\xc3\xa9 \r"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextOf(Write("doc.cwk", TextDocument({c.run})), Utf8Options()), c.utf8) << c.what;
    }
}

TEST_F(DispatcherTest, GetTextExTakesTheCallersSourceText) {
    const std::string path = Write("japanese.cwk", TextDocument({TextHex("82a0 82a2")}));
    const std::string output = folder_.File("out.txt");
    const ExtractOptions options = Utf8Options();
    // Forced to Latin-1, each of the four bytes is a character of its own: 82 becomes C2 82 and A0
    // becomes C2 A0. The automatic choice below reads the same bytes as two Shift-JIS characters.
    ASSERT_EQ(GetTextEx(path.c_str(), output.c_str(), &options, &KeepError, QM_SOURCE_TEXT_LATIN1), QM_OK);
    EXPECT_EQ(Contents(output), "\xc2\x82\xc2\xa0\xc2\x82\xc2\xa2\r");
    ASSERT_EQ(GetTextEx(path.c_str(), output.c_str(), &options, &KeepError, DRV_SOURCE_TEXT_AUTO), QM_OK);
    EXPECT_EQ(Contents(output), "\xe3\x81\x82\xe3\x81\x84\r");
    // A source text value the library does not know is refused, with no fallback to the automatic
    // choice.
    EXPECT_EQ(GetTextEx(path.c_str(), output.c_str(), &options, &KeepError, 932), QM_ERR_LANGUAGE_NOT_SUPPORTED);
}

TEST_F(DispatcherTest, GetTextToStreamWritesToTheCallersStream) {
    const std::string path = Write("doc.cwk", TextDocument({Text("Streamed")}));
    std::string received;
    // A lambda without captures converts to the plain function pointer a callback needs, so the
    // string travels through the context argument. Returning length reports the whole piece as
    // taken.
    MerrowStream stream = MerrowStreamFromCallback(
        [](void* context, int32_t length, const void* bytes) -> int32_t {
            static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), static_cast<size_t>(length));
            return length;
        },
        &received);
    const ExtractOptions options = Utf8Options();
    EXPECT_EQ(GetTextToStream(path.c_str(), stream, &options, &KeepError, DRV_SOURCE_TEXT_AUTO), QM_OK);
    MerrowReleaseStream(stream);
    EXPECT_EQ(received, "Streamed\r");
}

TEST_F(DispatcherTest, GetPropertyFillsTheSlotsFromTheTextOfTheDocument) {
    // The body text settles how the header strings are read: "caf\xe9 " is taken as Latin-1, so F9
    // in the title becomes "ù", C3 B9 in UTF-8.
    awbuilder::Document document = TextDocument({Text("caf\xe9 ")});
    document.header.title = "Men\xf9";
    document.header.author = "Ada";
    const std::string path = Write("doc.cwk", document);
    const ExtractOptions options = Utf8Options();
    DocProperties properties{};
    ASSERT_EQ(GetProperty_V4(path.c_str(), &options, &properties), QM_OK);
    EXPECT_STREQ(properties.title, "Men\xc3\xb9");
    EXPECT_STREQ(properties.author, "Ada");
    // The record is reused without clearing, so the second call has to replace the title the first
    // one left.
    ASSERT_EQ(GetPropertyEx(path.c_str(), &options, &properties, QM_SOURCE_TEXT_MAC_ROMAN), QM_OK);
    EXPECT_STREQ(properties.title, "Men\xcb\x98");  // 0xF9 is the breve in Mac OS Roman
    EXPECT_EQ(GetProperty_V4("missing.cwk", &options, &properties), QM_ERR_FILE_NOT_FOUND);
    EXPECT_EQ(GetProperty_V4(path.c_str(), nullptr, &properties), QM_ERR_SYSTEM);
}

TEST_F(DispatcherTest, EveryFailureReachesTheErrorCallbackWithItsSource) {
    // A document with a text zone but no runs is well formed, so it reaches the filter, which is
    // the one to report QM_ERR_NO_TEXT.
    const std::string empty = Write("empty.cwk", TextDocument({}));
    const std::string output = folder_.File("out.txt");
    const ExtractOptions options = Utf8Options();
    EXPECT_EQ(GetText_V4("missing.cwk", output.c_str(), &options, &KeepError), QM_ERR_FILE_NOT_FOUND);
    EXPECT_EQ(GetText_V4(empty.c_str(), output.c_str(), &options, &KeepError), QM_ERR_NO_TEXT);
    EXPECT_EQ(GetText_V4(empty.c_str(), output.c_str(), nullptr, &KeepError), QM_ERR_SYSTEM);
    // Without a callback the result code is the only report. That is why four failing calls leave
    // three records.
    EXPECT_EQ(GetText_V4(empty.c_str(), output.c_str(), &options, nullptr), QM_ERR_NO_TEXT);
    // The engine name tells who failed: a missing file and null options are reported by the
    // dispatcher, an empty text by the filter. Level 0 marks the outermost document, and the
    // comparison also fixes the order.
    const std::vector<ReportedError> expected = {
        {0, "Drovix", QM_ERR_FILE_NOT_FOUND}, {0, "Ostrel", QM_ERR_NO_TEXT}, {0, "Drovix", QM_ERR_SYSTEM}};
    EXPECT_EQ(reported_errors, expected);
}

TEST(UnusedOrdinals, EachSaysItIsNotThere) {
    using Unused = int32_t(QM_CALL*)(void);
    // The calls go through pointers with the QM_CALL convention, so each function must keep this
    // exact signature for the table to compile.
    const Unused unused[] = {DrovixUnused302, DrovixUnused303, DrovixUnused304, DrovixUnused305,
                             DrovixUnused306, DrovixUnused307, DrovixUnused403, DrovixUnused405,
                             DrovixUnused406, DrovixUnused407, DrovixUnused420, DrovixUnused421};
    for (Unused operation : unused) EXPECT_EQ(operation(), QM_ERR_DLL_FUNC_NOT_FOUND);
}

}  // namespace
