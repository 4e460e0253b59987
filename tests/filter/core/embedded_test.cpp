// Embedded documents: refused, skipped, or extracted through the dispatcher
// into the same output, and never a temporary file left behind.
#include <algorithm>
#include <cstdlib>

#include "contracts/merrow.h"
#include "tests/filter/core/filter_fixture.h"
#include "tests/support/small_disk.h"

namespace filter_test {
namespace {

using awbuilder::Bytes;
using awbuilder::Document;
using awbuilder::Text;

// The object zone stands between two text zones, so the place of the embedded text in the output
// shows whether it was extracted in order. If it is skipped, "outer" and "after" follow each other
// directly.
Document Holding(const awbuilder::ObjectEntry& object) {
    Document document;
    document.header.kind = awbuilder::DocumentKind::Drawing;
    document.AddTextZone({Text("outer")});
    document.AddObjectZone({awbuilder::PlainObject(), object});
    document.AddTextZone({Text("after")});
    return document;
}

// The smallest document with text: one text zone, whose text comes out with a carriage return
// after it.
Document Inner(const std::string& text) {
    Document document;
    document.AddTextZone({Text(text)});
    return document;
}

// A well-formed document that holds an object but no text zone, to tell "nothing to extract" from
// "cannot be read".
Document EmptyDrawing() {
    Document document;
    document.header.kind = awbuilder::DocumentKind::Drawing;
    document.AddObjectZone({awbuilder::PlainObject()});
    return document;
}

struct EmbeddedCase {
    const char* what;
    awbuilder::ObjectEntry object;
    uint32_t flags;
    // Goes into ExtractOptions::embedded_options, apart from the flags.
    uint32_t embedded_options;
    int result;
    const char* text;  // null: no output file
};

class EmbeddedTest : public FilterTest {
protected:
    // Temporary files go into the folder the tests list, so one left behind shows up in
    // FilesInFolder.
    void SetUp() override { KeepTemporaryFilesInFolder(); }
};

TEST_F(EmbeddedTest, TheFlagsDecideWhatHappensToAnEmbeddedDocument) {
    constexpr uint32_t kExtract = QM_FLAG_FORM_1 | QM_FLAG_EXTRACT_EMBEDDED;
    const auto inner = awbuilder::EmbeddedDocument(Inner("inner"));
    // Forty equal bytes that no reader accepts as a document. Without the tolerate flag this fails
    // the outer document and removes its output; with the flag only the embedded part is lost.
    const auto unreadable = awbuilder::EmbeddedFile(Bytes(40, 0x5A));
    const auto empty = awbuilder::EmbeddedDocument(EmptyDrawing());
    const EmbeddedCase cases[] = {
        {"skipped without flags", inner, QM_FLAG_FORM_1, 0, QM_OK, "outer\rafter\r"},
        {"extracted where it stands", inner, kExtract, 0, QM_OK, "outer\rinner\rafter\r"},
        {"temporary file beside the output", inner, kExtract, QM_EMBED_TEMP_BESIDE_OUTPUT, QM_OK,
         "outer\rinner\rafter\r"},
        {"refused", inner, QM_FLAG_FORM_1 | QM_FLAG_REFUSE_EMBEDDED, 0, QM_ERR_STOPPED_BY_OLE, nullptr},
        {"unreadable", unreadable, kExtract, 0, QM_ERR_OLE_NOT_SUPPORTED, nullptr},
        {"unreadable but tolerated", unreadable, kExtract | QM_FLAG_TOLERATE_EMBEDDED, 0, QM_OK, "outer\rafter\r"},
        // A document without text embedded in one with text.
        {"without text", empty, kExtract, 0, QM_OK, "outer\rafter\r"},
    };
    for (const EmbeddedCase& test : cases) {
        SCOPED_TRACE(test.what);
        const std::string source = WriteDocument(Holding(test.object));
        ExtractOptions options = OptionsFor("UTF-8", test.flags);
        options.embedded_options = test.embedded_options;
        const Extraction extraction = ExtractFile(source, options);
        EXPECT_EQ(extraction.result, test.result);
        EXPECT_EQ(extraction.output_exists, test.text != nullptr);
        if (test.text != nullptr) {
            EXPECT_EQ(extraction.text, test.text);
        }
        // Checked after failures as well as successes, since an early return must also clean up
        // the temporary copy.
        EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"doc.cwk"});
    }
}

// Returns the number of bytes taken, which tells the filter that the whole write was accepted.
int32_t QM_CALL AppendToString(void* text, int32_t length, const void* bytes) {
    static_cast<std::string*>(text)->append(static_cast<const char*>(bytes), static_cast<size_t>(length));
    return length;
}

// The text of a document holding an embedded one, through the stream export.
std::string StreamedText(const std::string& source, uint32_t extra_flags) {
    const ExtractOptions options = OptionsFor("UTF-8", QM_FLAG_FORM_1 | QM_FLAG_EXTRACT_EMBEDDED | extra_flags);
    const ExtractReport report = ReportFor();
    std::string text;
    MerrowStream stream = MerrowStreamFromCallback(AppendToString, &text);
    EXPECT_EQ(GetTextStreamWithErrCallback(source.c_str(), stream, &options, &report, nullptr), QM_OK);
    // The stream still points at text, so it is released before the string is returned.
    MerrowReleaseStream(stream);
    return text;
}

TEST_F(EmbeddedTest, TheStreamExportExtractsIntoTheSameStream) {
    const std::string source = WriteDocument(Holding(awbuilder::EmbeddedDocument(Inner("inner"))));
    EXPECT_EQ(StreamedText(source, 0), "outer\rinner\rafter\r");
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"doc.cwk"});
}

TEST_F(EmbeddedTest, SharedBudgetsCountTheEmbeddedText) {
    ExtractOptions options =
        OptionsFor("UTF-8", QM_FLAG_FORM_1 | QM_FLAG_EXTRACT_EMBEDDED | QM_FLAG_LIMIT_OUTPUT | QM_FLAG_SHARE_BUDGET);
    // "outer\r" uses 6 of the 9, which leaves 3 for the embedded document: "inn". What was written
    // stays in the output although the call reports the limit, and "after" is not reached.
    options.output_limit = 9;  // "outer\r" and part of "inner\r"
    const Extraction extraction =
        ExtractFile(WriteDocument(Holding(awbuilder::EmbeddedDocument(Inner("inner")))), options);
    EXPECT_EQ(extraction.result, QM_ERR_LENGTH_OVER);
    EXPECT_EQ(extraction.text, "outer\rinn");
}

// Moves on by one character after each match, so overlapping matches count too; the log lines
// searched for here cannot overlap themselves.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(EmbeddedTest, AnEmbeddedDocumentsLogJoinsTheOutputsLogAndLeavesNoFileOfItsOwn) {
    // Runs once with default options and once with the temporary file beside the output, because
    // the embedded log must be merged and removed in both places.
    for (const uint32_t embedded_options : {0u, uint32_t{QM_EMBED_TEMP_BESIDE_OUTPUT}}) {
        SCOPED_TRACE(embedded_options);
        const std::string source = WriteDocument(Holding(awbuilder::EmbeddedDocument(Inner("inner"))));
        ExtractOptions options = OptionsFor("UTF-8", QM_FLAG_FORM_1 | QM_FLAG_EXTRACT_EMBEDDED | QM_FLAG_DEBUG_LOG);
        options.embedded_options = embedded_options;
        EXPECT_EQ(ExtractFile(source, options).text, "outer\rinner\rafter\r");
        const std::string log = ReadWholeFile(PathOf("out.txt.log"));
        // The embedded extraction's log, inside the outer one's.
        EXPECT_EQ(Occurrences(log, "TRV_OSL FILE BEGIN"), 2u) << log;
        // A missing closing line fails here too: find then gives npos, and no position is greater
        // than that.
        EXPECT_GT(log.rfind("TRV_OSL FILE CLOSED."), log.find("\n\nTRV_OSL FILE CLOSED.")) << log;
        // The log is expected, so it is removed before the folder check, and the next round starts
        // with a new one.
        std::filesystem::remove(PathOf("out.txt.log"));
        EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"doc.cwk"});
    }
}

TEST_F(EmbeddedTest, TheStreamExportLogsInTheTemporaryFolderAndNeverBesideTheDocument) {
    // Replaces the folder chosen in SetUp, so that logs and temporary files can be told apart from
    // files beside the document.
    KeepTemporaryFilesInFolder("tmp");
    const std::string source = WriteDocument(Holding(awbuilder::EmbeddedDocument(Inner("inner"))));
    EXPECT_EQ(StreamedText(source, QM_FLAG_DEBUG_LOG), "outer\rinner\rafter\r");
    std::vector<std::string> files = FilesInFolder();
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"doc.cwk", "tmp"}));
    // A stream has no output path to name the log after, so it takes the document's name. Two
    // begin lines mean the embedded extraction logged into the same file.
    EXPECT_EQ(Occurrences(ReadWholeFile(PathOf("tmp/doc.cwk.log")), "TRV_OSL FILE BEGIN"), 2u);
    std::filesystem::remove(PathOf("tmp/doc.cwk.log"));
    EXPECT_TRUE(std::filesystem::is_empty(PathOf("tmp"))) << "the embedded document's log is gone";
}

// A stream that refuses the one write that would take it past a chosen byte
// and takes every other.
struct RefusingStream {
    size_t refused_at;
    std::string text;
    bool refused = false;

    static int32_t QM_CALL Write(void* self, int32_t length, const void* bytes) {
        auto* stream = static_cast<RefusingStream*>(self);
        // With refused_at 6, "outer\r" passes because 0 + 6 is not greater than 6, and the next
        // non-empty write is refused. Later writes are accepted again, so a filter that carried on
        // after the refusal would leave "after" in the text and be caught.
        if (!stream->refused && stream->text.size() + static_cast<size_t>(length) > stream->refused_at) {
            stream->refused = true;
            // Nothing is appended on a refusal, so the text holds only the bytes that were
            // accepted.
            return -1;
        }
        stream->text.append(static_cast<const char*>(bytes), static_cast<size_t>(length));
        return length;
    }
};

TEST_F(EmbeddedTest, AWriteTheCallersStreamRefusesIsNeverForgivenAsTheEmbeddedDocuments) {
    const std::string source = WriteDocument(Holding(awbuilder::EmbeddedDocument(Inner("inner"))));
    constexpr uint32_t kExtract = QM_FLAG_FORM_1 | QM_FLAG_EXTRACT_EMBEDDED;
    // The tolerate flag covers an embedded document that cannot be read. A refusal by the caller's
    // stream happens while that document is being extracted, but must fail the call with or
    // without the flag.
    for (const uint32_t flags : {kExtract, kExtract | QM_FLAG_TOLERATE_EMBEDDED}) {
        SCOPED_TRACE(flags);
        const ExtractOptions options = OptionsFor("UTF-8", flags);
        const ExtractReport report = ReportFor();
        RefusingStream refusing{std::string("outer\r").size(), {}};  // refuses the embedded text only
        MerrowStream stream = MerrowStreamFromCallback(&RefusingStream::Write, &refusing);
        // The same answer as a refusal of the document's own text.
        EXPECT_EQ(GetTextStreamWithErrCallback(source.c_str(), stream, &options, &report, nullptr), QM_ERR_FORMAT);
        MerrowReleaseStream(stream);
        EXPECT_EQ(refusing.text, "outer\r") << "no text goes on after the gap";
    }
}

TEST_F(EmbeddedTest, ARefusedWriteFailsTheCallWhateverAReaderMakesOfIt) {
    // A spreadsheet whose text zone breaks off before any frame: the walk
    // writes the cells so far and goes on, which must not cover the refusal.
    Document document;
    document.header.kind = awbuilder::DocumentKind::Spreadsheet;
    document.AddTextZone({Text("refused")});
    const std::string source = WriteDocument(document);
    const ExtractOptions options = OptionsFor("UTF-8", QM_FLAG_FORM_1);
    const ExtractReport report = ReportFor();
    // A limit of 0 refuses the first write that carries any bytes.
    RefusingStream refusing{0, {}};
    MerrowStream stream = MerrowStreamFromCallback(&RefusingStream::Write, &refusing);
    EXPECT_EQ(GetTextStreamWithErrCallback(source.c_str(), stream, &options, &report, nullptr), QM_ERR_FORMAT);
    MerrowReleaseStream(stream);
    // Confirms that the stream did refuse a write, so the format error above cannot pass for
    // another reason alone.
    EXPECT_TRUE(refusing.refused);
}

TEST_F(EmbeddedTest, ATemporaryCopyThatCannotBeMadeFailsTheDocumentWithItsOwnCode) {
    const std::string source = WriteDocument(Holding(awbuilder::EmbeddedDocument(Inner("inner"))));
    constexpr uint32_t kExtract = QM_FLAG_FORM_1 | QM_FLAG_EXTRACT_EMBEDDED;
    KeepTemporaryFilesInFolder("tmp");
    // The setting still names this folder after it is gone, so creating the temporary copy fails.
    std::filesystem::remove(PathOf("tmp"));  // a temporary folder that is missing
    // The tolerate flag must not hide this failure: the embedded document was never read, so
    // nothing is known to be wrong with it.
    for (const uint32_t flags : {kExtract, kExtract | QM_FLAG_TOLERATE_EMBEDDED}) {
        SCOPED_TRACE(flags);
        // Neither "converted" without the embedded text nor "damaged".
        EXPECT_EQ(ExtractFile(source, OptionsFor("UTF-8", flags)).result, QM_ERR_CANT_WRITE);
    }
}

TEST_F(EmbeddedTest, ATemporaryCopyOnAFullDiskFailsTheDocumentWithItsOwnCode) {
    const auto disk = SmallDisk::Mount(PathOf("disk"), 0);
    // Mounting may not be possible on every machine, so the test is skipped there instead of
    // failing.
    if (!disk) GTEST_SKIP() << "no small disk can be mounted here";
    // Larger than the copy's buffer, so that the full disk shows while copying.
    const std::string source = WriteDocument(Holding(awbuilder::EmbeddedDocument(Inner(std::string(100000, 'i')))));
    // Only the temporary folder is on the small disk, so it is the copy of the embedded document
    // that runs out of room.
    KeepTemporaryFilesInFolder("disk");
    const ExtractOptions options =
        OptionsFor("UTF-8", QM_FLAG_FORM_1 | QM_FLAG_EXTRACT_EMBEDDED | QM_FLAG_TOLERATE_EMBEDDED);
    // Tolerating is switched on here, which shows that a write failure keeps its own code and is
    // not taken for an unreadable embedded document.
    EXPECT_EQ(ExtractFile(source, options).result, QM_ERR_CANT_WRITE);
}

#if !defined(_WIN32)
// Checks, while the embedded document's text arrives, that its copy has no
// name in the temporary folder: a process killed now leaves nothing there.
struct FolderWatchingStream {
    std::filesystem::path folder;
    bool copy_was_named = false;
    std::string text;

    static int32_t QM_CALL Write(void* self, int32_t length, const void* bytes) {
        auto* stream = static_cast<FolderWatchingStream*>(self);
        // Looks at the folder on every write, so the embedded text's own writes are covered, when
        // the copy is open and being read. The flag is never cleared, so one sighting is enough.
        if (!std::filesystem::is_empty(stream->folder)) stream->copy_was_named = true;
        stream->text.append(static_cast<const char*>(bytes), static_cast<size_t>(length));
        return length;
    }
};

// Not built for Windows. On POSIX systems an open file can lose its name and still be read, and
// its space is freed once it is closed, even when the process is killed.
TEST_F(EmbeddedTest, TheTemporaryCopyHasNoNameWhileTheEmbeddedDocumentIsRead) {
    // A folder of its own holds neither the source nor a log, so anything seen in it is a
    // temporary file.
    KeepTemporaryFilesInFolder("tmp");
    const std::string source = WriteDocument(Holding(awbuilder::EmbeddedDocument(Inner("inner"))));
    const ExtractOptions options = OptionsFor("UTF-8", QM_FLAG_FORM_1 | QM_FLAG_EXTRACT_EMBEDDED);
    const ExtractReport report = ReportFor();
    FolderWatchingStream watching{PathOf("tmp"), false, {}};
    MerrowStream stream = MerrowStreamFromCallback(&FolderWatchingStream::Write, &watching);
    EXPECT_EQ(GetTextStreamWithErrCallback(source.c_str(), stream, &options, &report, nullptr), QM_OK);
    MerrowReleaseStream(stream);
    // Proves that the embedded text really arrived through this stream; without it, a copy that
    // was never made would also leave the flag false.
    EXPECT_EQ(watching.text, "outer\rinner\rafter\r");
    EXPECT_FALSE(watching.copy_was_named);
}
#endif

}  // namespace
}  // namespace filter_test
