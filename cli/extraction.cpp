#include "cli/extraction.h"

#include <algorithm>
#include <cerrno>

#include "cli/commands.h"
#include "cli/texts.h"
#include "contracts/caldrun.h"
#include "contracts/merrow.h"
#include "contracts/result_codes.h"
#include "engine/adding/adding.h"

namespace quillmark::cli {

namespace {

// The error callback has no argument of its own; the extraction runs on
// the caller's thread, so a per-thread count is the document's.
thread_local int embedded_failures = 0;

int32_t QM_CALL CountEmbeddedFailures(const OleErrRecord* record) {
    if (record == nullptr || record->code == 0) return 0;
    // An embedded document without text is no failure of the one around it.
    if (record->level > 0 && record->code != QM_ERR_NO_TEXT) ++embedded_failures;
    return 1;
}

struct StreamTarget {
    LineEndWriter& writer;
    const std::atomic<int>& stop;
    bool failed = false;
};

int32_t QM_CALL WriteToTarget(void* context, int32_t length, const void* bytes) {
    auto& target = *static_cast<StreamTarget*>(context);
    if (target.stop != 0 || !target.writer.Write(bytes, static_cast<size_t>(length))) {
        target.failed = true;
        return -1;
    }
    return length;
}

struct KindText {
    std::string_view name;
    int word;
};
const KindText kKindTexts[] = {
    {kKindWordProcessing, text::kCliKindWordProcessing},
    {kKindSpreadsheet, text::kCliKindSpreadsheet},
    {kKindDatabase, text::kCliKindDatabase},
    {kKindDrawing, text::kCliKindDrawing},
    {kKindPainting, text::kCliKindPainting},
    {kKindPresentation, text::kCliKindPresentation},
};

// How far the reader got in the document it gave up on: the place it had
// reached, or the end when it had been sent past it.
int64_t ReachedByte(uint64_t source_size) {
    const int64_t position = CdrLastReadPosition();
    return position < 0 ? position : std::min(position, static_cast<int64_t>(source_size));
}

}  // namespace

Extraction ExtractText(Dispatcher& dispatcher, const std::string& reader_path, uint64_t source_size,
                       const TextRequest& request, LineEndWriter& writer, const std::atomic<int>& stop) {
    Extraction extraction;
    StreamTarget target{writer, stop};
    MerrowStream stream = MerrowStreamFromCallback(WriteToTarget, &target);
    if (stream == nullptr) {
        extraction.code = QM_ERR_NO_MEMORY;
        return extraction;
    }
    embedded_failures = 0;
    const uint32_t substituted_before = CdrSubstitutedCount();
    extraction.code = dispatcher.GetTextToStream(reader_path.c_str(), stream, request.options, CountEmbeddedFailures,
                                                 request.source_text_code);
#if !defined(_WIN32)
    // A reader that runs out of descriptors or memory can only say what it
    // could not open, load or write: the system's reason is read at once,
    // before anything else can change it. (Windows numbers its reasons
    // otherwise, and its readers keep the dispatcher's codes.)
    if (const int reason = errno; extraction.code != 0 && IsShortage(reason)) extraction.system_error = reason;
#endif
    // Read at once, on this thread: the next read-only file closed here moves it.
    if (IsDamage(extraction.code)) extraction.damaged_at = ReachedByte(source_size);
    MerrowReleaseStream(stream);
    extraction.substituted = CdrSubstitutedCount() - substituted_before;
    extraction.embedded_passed_over = embedded_failures;
    // A damaged document's text so far is ended like any other.
    extraction.sink_failed = target.failed || !writer.Finish();
    extraction.bytes = writer.BytesWritten();
    extraction.has_text = writer.HasText();
    return extraction;
}

Extraction StreamExport::Extract(const std::string& reader_path, uint64_t source_size, TextFile& output) {
    LineEndWriter writer(request_.unit_size, request_.big_endian, request_.line_end,
                         [&](const char* bytes, size_t length) { return output.Write(bytes, length); });
    Extraction extraction = ExtractText(dispatcher_, reader_path, source_size, request_, writer, stop_);
    if (extraction.sink_failed) extraction.system_error = output.system_error();
    return extraction;
}

DocumentKind DetectKind(Dispatcher& dispatcher, const std::string& reader_path) {
    DocumentKind kind;
    FileKindInfo info{};
    kind.code = dispatcher.GetFileKind(reader_path.c_str(), info);
    info.kind_name[sizeof info.kind_name - 1] = '\0';
    kind.name = info.kind_name;
    kind.protection = info.protection;
    if (kind.code == 0 && !IsAppleWorksKind(kind.name)) kind.code = QM_ERR_NOT_SUPPORTED;
    return kind;
}

std::wstring KindWord(const std::string& kind_name) {
    for (const KindText& kind : kKindTexts)
        if (kind_name == kind.name) return Say(kind.word);
    return Say(text::kCliKindUnknown);
}

std::wstring KindInWords(const std::string& kind_name, int first_byte) {
    std::wstring words = KindWord(kind_name);
    // Version 4 was still called ClarisWorks; 5 was renamed AppleWorks.
    if (first_byte == 4) words += L", " + Say(text::kCliClarisWorksVersion, {L"4"});
    if (first_byte == 5 || first_byte == 6)
        words += L", " + Say(text::kCliAppleWorksVersion, {std::to_wstring(first_byte)});
    return words;
}

}  // namespace quillmark::cli
