// quillmark cat, info and kind: one document after the other, each opened
// once and checked before the reader sees it.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/commands.h"
#include "cli/console.h"
#include "cli/files.h"
#include "engine/job/report_file.h"
#include "cli/texts.h"
#include "contracts/result_codes.h"
#include "engine/encoding/encoding_choice.h"
#include "engine/job/report_row.h"
#include "engine/job/source_file.h"
#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"

namespace quillmark::cli {

namespace {

// The document opened, and its kind where the command needs it; the reason
// it cannot be read otherwise (with the dispatcher's code, or 0 for a system
// failure).
struct OpenedDocument {
    SourceFile source;
    // Filled by OpenDocumentOfKind only; RunCat opens without it and calls DetectKind itself.
    DocumentKind kind;
    // Empty means the document can be used; the commands test this and not a return value.
    std::wstring problem;
};

// Leaves problem empty on success. A path of "-" means standard input, so a file of that name has
// to be given another way, such as "./-".
void OpenDocument(const std::wstring& path, OpenedDocument& document) {
    const SourceFile::Problem problem =
        path == L"-" ? document.source.OpenStandardInput() : document.source.Open(path, kReaderPathCapacity);
    switch (problem) {
        case SourceFile::Problem::None: break;
        case SourceFile::Problem::Missing: document.problem = Say(text::kCliNoSuchFile); return;
        case SourceFile::Problem::NotRegular: document.problem = Say(text::kCliNotRegularFile); return;
        case SourceFile::Problem::CannotOpen:
            document.problem = Say(text::kCliCannotRead, {SystemReason(document.source.ErrorNumber())});
            return;
        case SourceFile::Problem::PathRefused: document.problem = Say(text::kCliPathRefused); return;
    }
}

// The kind is asked through ReaderPath, so the open must have succeeded first. DetectKind gives a
// code other than 0 for a document that is not AppleWorks too, so an empty problem afterwards
// means the kind is known.
void OpenDocumentOfKind(Dispatcher& dispatcher, const std::wstring& path, OpenedDocument& document) {
    OpenDocument(path, document);
    if (!document.problem.empty()) return;
    document.kind = DetectKind(dispatcher, document.source.ReaderPath());
    if (document.kind.code != 0) document.problem = FailureText(document.kind.code);
}

std::wstring Shown(const std::wstring& path) { return path == L"-" ? Say(text::kCliStandardInput) : path; }

// A slot filled to its last byte has no closing NUL; strnlen stops at width, so the read stays
// inside the slot.
std::wstring Slot(const char* slot, size_t width) {
    return platform::FromUtf8(std::string(slot, strnlen(slot, width)));
}

// The exit status once standard output has had everything.
int Finished(int status) { return ReportStandardOutputFailure() ? kExitFailed : status; }

}  // namespace

// Prints the properties of each document, as lines of text or as one JSON array. A document that
// fails sets the exit status but does not stop the ones after it.
int RunInfo(const Options& options, Dispatcher& dispatcher) {
    struct Label {
        const wchar_t* name;
        // The array size is part of the member's type, so a slot of another length would not
        // compile in this table; it must agree with the 1028 given to Slot below.
        const char (DocProperties::*slot)[1028];
    };
    const Label labels[] = {{L"TITLE", &DocProperties::title},     {L"AUTHOR", &DocProperties::author},
                            {L"KEYWORD", &DocProperties::keyword}, {L"SUBJECT", &DocProperties::subject},
                            {L"COMMENT", &DocProperties::comment}, {L"MANAGER", &DocProperties::manager},
                            {L"COMPANY", &DocProperties::company}, {L"CATEGORY", &DocProperties::category}};
    // The result is used without a check, so this name and group must be a pair that
    // MakeExtractOptions accepts.
    const ExtractOptions request = *MakeExtractOptions(L"UTF-8", kUnicodeGroup, false);
    // One record serves all documents and is cleared before each query, so no value carries over
    // from the one before. It is on the heap: the eight slots alone take 8 * 1028 = 8224 bytes.
    auto properties = std::make_unique<DocProperties>();
    int status = 0;
    if (options.json) WriteLine(stdout, L"[");
    for (size_t i = 0; i < options.paths.size(); ++i) {
        const std::wstring& path = options.paths[i];
        OpenedDocument document;
        OpenDocumentOfKind(dispatcher, path, document);
        if (document.problem.empty()) {
            *properties = {};
            const int32_t result = dispatcher.GetProperty(document.source.ReaderPath().c_str(), request, *properties,
                                                          DRV_SOURCE_TEXT_AUTO);
            if (result != 0) document.problem = Say(text::kCliNoProperties) + L": " + FailureText(result);
        }
        if (!document.problem.empty()) status = kExitFailed;
        // In JSON a failure goes into the document's own object instead of through ReportProblem,
        // so the array keeps one object per path, in the order given. The path stands as typed,
        // "-" included.
        if (options.json) {
            std::string object = "  {\"file\": " + JsonString(path);
            if (!document.problem.empty()) object += ", \"error\": " + JsonString(document.problem);
            for (const Label& label : labels) {
                const std::wstring value = document.problem.empty() ? Slot((*properties).*label.slot, 1028) : L"";
                if (!value.empty()) object += ", " + JsonString(label.name) + ": " + JsonString(value);
            }
            // With three paths the first two objects end in "}," and the last in "}"; JSON allows
            // no comma before the closing bracket.
            WriteLine(stdout, platform::FromUtf8(object + (i + 1 < options.paths.size() ? "}," : "}")));
            continue;
        }
        if (!document.problem.empty()) {
            ReportProblem(Shown(path), document.problem);
            continue;
        }
        // A single document needs no heading; with several, this line tells whose properties
        // follow.
        if (options.paths.size() > 1) WriteLine(stdout, Escaped(Shown(path) + L":"));
        // Only the properties the document has.
        for (const Label& label : labels)
            if (const std::wstring value = Slot((*properties).*label.slot, 1028); !value.empty())
                WriteLine(stdout, std::wstring(label.name) + L": " + Escaped(value));
    }
    if (options.json) WriteLine(stdout, L"]");
    return Finished(status);
}

// Prints one line per document, its path and then its kind in words. Failed documents are reported
// and skipped, and make the exit status kExitFailed.
int RunKind(const Options& options, Dispatcher& dispatcher) {
    int status = 0;
    for (const std::wstring& path : options.paths) {
        OpenedDocument document;
        OpenDocumentOfKind(dispatcher, path, document);
        if (!document.problem.empty()) {
            status = kExitFailed;
            ReportProblem(Shown(path), document.problem);
            continue;
        }
        std::wstring words = KindInWords(document.kind.name, document.source.FirstByte());
        // 0 means no protection and adds nothing; any other value is shown as its number.
        if (document.kind.protection != 0)
            words += L", " + Say(text::kCliProtection, {std::to_wstring(document.kind.protection)});
        WriteLine(stdout, Escaped(Shown(path) + L": " + words));
    }
    return Finished(status);
}

// Writes the text of each document to standard output, one after the other, and adds a row per
// document to the report if there is one. The encoding is settled first, so a bad choice ends with
// kExitUsage before anything is written.
int RunCat(const Options& options, Dispatcher& dispatcher, ReportFile* report) {
    const auto encoding = EncodingOfOptions(options);
    if (!encoding) return kExitUsage;
    const TextRequest request = MakeTextRequest(options, *encoding);
    // ExtractText wants a stop flag, but nothing sets this one: here only a failed write cuts an
    // extraction short.
    const std::atomic<int> never_stopped{0};
    // The text goes straight to descriptor 1, past stdio's buffer, so what the buffer holds has to
    // leave first to keep its place.
    std::fflush(stdout);
#if defined(_WIN32)
    // In text mode the runtime would put a CR before each LF byte, which would undo the chosen
    // line ends and break two-byte code units.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    int status = 0;
    bool written_before = false;
    for (const std::wstring& path : options.paths) {
        // The kind is asked for only to name it when there is no text: the
        // extraction itself refuses what is no document, with the same
        // codes, and a protected document with the same message.
        OpenedDocument document;
        OpenDocument(path, document);
        JobOutcome row;
        if (!document.problem.empty()) {
            status = kExitFailed;
            ReportProblem(Shown(path), document.problem);
            // Even a document that could not be opened gets its report row; the reason travels in
            // the problem text, as the code is the same for each cause.
            row.result = JobResult::Failed;
            row.code = QM_ERR_CANT_OPEN;
            if (report != nullptr) report->Add(ReportRow(path, row, L"", document.problem));
            continue;
        }
        // One byte-order mark for the whole stream.
        const auto sink = [&](const char* bytes, size_t length) {
            // Set once bytes reach the sink, whether or not the write succeeds. A document that
            // sends none leaves it false, so the next one still counts as the start of the stream.
            written_before = true;
            if (platform::WriteAll(1, bytes, length)) return true;
            // errno is read right after the failed write, before another call can change it.
            NoteStandardOutputFailure(errno);
            return false;
        };
        LineEndWriter writer(request.unit_size, request.big_endian, request.line_end, sink, written_before);
        const Extraction extraction = ExtractText(dispatcher, document.source.ReaderPath(), document.source.Size(),
                                                  request, writer, never_stopped);
        // Standard output is gone, so the remaining documents are not tried and this one gets no
        // row; Finished turns the noted failure into kExitFailed.
        if (extraction.sink_failed) break;  // said once, at the end
        const bool quiet = options.verbosity == Verbosity::Quiet;
        // What was written stays written: the report says so.
        row.result = JobResult::Converted;
        row.code = extraction.code;
        row.bytes = extraction.bytes;
        row.output_path = extraction.bytes > 0 ? Say(text::kCliStandardOutput) : L"";
        row.substituted = extraction.substituted;
        row.embedded_passed_over = extraction.embedded_passed_over;
        row.damaged_at = extraction.damaged_at;
        std::wstring message;
        // Asked after the extraction, whose results are already in row. The name serves the
        // message about missing text, and the report row below uses the kind as well.
        const DocumentKind kind = DetectKind(dispatcher, document.source.ReaderPath());
        // The reader may say there is no text, or succeed while the writer saw none. Both end as
        // NoText, and neither changes the exit status.
        if (extraction.code == QM_ERR_NO_TEXT || (extraction.code == 0 && !extraction.has_text)) {
            message = Say(text::kCliNoTextOfKind, {KindWord(kind.name)});
            if (!quiet) ReportProblem(Shown(path), message);
            row.result = JobResult::NoText;
            row.code = QM_ERR_NO_TEXT;
        } else if (extraction.code != 0) {
            status = kExitFailed;
            // For a damaged document the text before the damage has already been written; the
            // message can name the byte reached and, for a shortage, the system's reason.
            message = FailureText(extraction.code, extraction.damaged_at, extraction.system_error);
            ReportProblem(Shown(path), message);
            row.result = IsDamage(extraction.code) ? JobResult::Damaged : JobResult::Failed;
            row.problem = JobProblem::Extraction;
        }
        if (extraction.substituted > 0) {
            const std::wstring count = std::to_wstring(extraction.substituted);
            // The text is already out by now, so strict encoding cannot hold it back: it fails the
            // command and replaces the result set above, even Damaged.
            if (options.strict_encoding) status = kExitFailed;
            if (options.strict_encoding) {
                row.result = JobResult::Failed;
                row.problem = JobProblem::StrictEncoding;
                row.code = QM_ERR_LANGUAGE_NOT_SUPPORTED;
            }
            // With 3 characters substituted, a quiet run says nothing, but a quiet strict run
            // still does, because there it is a failure.
            if (options.strict_encoding || !quiet)
                ReportProblem(Shown(path),
                              Say(options.strict_encoding ? text::kCliStrictEncoding : text::kCliSubstituted,
                                  {count, encoding->name}));
        }
        // Added only now, since the strict check above may still change the result, problem and
        // code of the row.
        if (report != nullptr)
            report->Add(ReportRow(path, row, kind.code == 0 ? KindInWords(kind.name, document.source.FirstByte()) : L"",
                                  message));
        // Embedded documents passed over are only mentioned; the exit status stays as it was.
        if (extraction.embedded_passed_over > 0 && !quiet)
            ReportProblem(Shown(path),
                          Say(text::kCliEmbeddedPassedOver, {std::to_wstring(extraction.embedded_passed_over)}));
    }
    return Finished(status);
}

}  // namespace quillmark::cli
