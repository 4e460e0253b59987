// The command line's own texts in English, Japanese and Chinese. They are
// the command line's alone (the window program never shows them), so they
// live here rather than in the shared string table. {0}, {1} ... stand for
// the values Say fills in.
#ifndef QM_CLI_TEXTS_H
#define QM_CLI_TEXTS_H

#include <initializer_list>
#include <string>

namespace quillmark::cli {

enum class Msg {
    NoSuchFile,
    NotAppleWorks,
    Protected,
    NotRegularFile,
    NoText,
    NoTextOfKind,        // {0}: a kind in words
    Damaged,             // text read so far dropped
    DamagedKept,         // with --salvage
    DamagedAt,           // {0}: the byte; text read so far dropped
    DamagedAtKept,       // {0}: the byte; with --salvage
    CannotRead,          // {0}: reason
    CannotWrite,         // {0}: path, {1}: reason
    CannotMakeFolder,    // {0}: path, {1}: reason
    OutputExists,        // {0}: path
    ReplaceQuestion,     // {0}: path
    OutputIsSource,
    PathRefused,
    NothingFound,
    NoProperties,
    Substituted,         // {0}: count, {1}: encoding
    StrictEncoding,      // {0}: count, {1}: encoding
    EmbeddedPassedOver,  // {0}: count
    ConvertFailed,       // {0}: code
    StandardOutput,
    StandardInput,
    // The summary.
    SummaryConverted,    // {0}
    SummaryNoText,       // {0}
    SummaryFailed,       // {0}
    SummarySkipped,      // {0}
    SkippedBecauseExists,  // {0}: count
    SummarySubstituted,  // {0}
    SummaryEmbedded,     // {0}
    Interrupted,         // {0}: documents not converted
    // Kinds in words.
    KindWordProcessing,
    KindSpreadsheet,
    KindDatabase,
    KindDrawing,
    KindPainting,
    KindPresentation,
    KindUnknown,
    AppleWorksVersion,   // {0}
    Protection,          // {0}: the protection word
    // Reasons the system gives.
    NoSpace,
    PermissionDenied,
    ReadOnlyFileSystem,
    QuotaExceeded,
    NotAFolder,
    IsAFolder,
    NameTooLong,
    InputOutputError,
    TooManyOpenFiles,
    NoMemory,
    // The run itself.
    ReportIsSource,
    NotAReport,
    WorkerNotStarted,    // {0}: reason, {1}: workers running
    OutsideOutputFolder,
    SameTextName,        // {0}: the text file, {1}: the other document
    ClarisWorksVersion,  // {0}
    DidYouMeanCat,       // {0}: the file
};

// The text in the current language with the values filled in.
[[nodiscard]] std::wstring Say(Msg id, std::initializer_list<std::wstring> values = {});

// The reason for a system error number, in the current language (the
// system's own words for numbers this table does not know).
[[nodiscard]] std::wstring SystemReason(int error_number);

}  // namespace quillmark::cli

#endif
