/*
 * Converts one entry of the file list into a text file and records how it went in a
 * DocumentResult. MakeRunValues prepares the values a run shares; ConvertDocument then names the
 * output, checks the paths, settles an existing file with the user, has an OutputFile created and
 * passes both paths to the dispatcher in a JobContext. Refusals and questions come before the
 * output is created, and the output is finished only after the conversion has returned code 0.
 * Every return after the entry is found also sets its status in the list.
 */
#include "engine/runner/convert_document.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwctype>

#include "contracts/result_codes.h"
#include "engine/dispatch/call_layer.h"
#include "engine/encoding/encoding_choice.h"
#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"
#include "engine/platform/message_box.h"
#include "engine/runner/output_file.h"
#include "engine/runner/output_path.h"
#include "engine/text/local_text.h"
#include "engine/text/text_ids.h"

namespace quillmark {

namespace {

// The source path reaches the dispatcher in a 200-byte buffer, the output
// path in the job's 260-byte field.
constexpr size_t kSourcePathCapacity = 200;
constexpr size_t kOutputPathCapacity = sizeof(JobContext::output_path);

bool SamePath(const std::wstring& a, const std::wstring& b) {
#if defined(_WIN32)
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has. Case is folded one wchar_t at a time.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
#else
    return a == b;
#endif
}

void SetStatus(Engine& engine, MainWindow& window, size_t index, int text_id) {
    (void)engine.files.SetStatus(index, text::LocalText(text_id));  // the list is held by the run
    window.RedrawList();
}

// Early exits pass a result whose outcome is still the default Failed, so the entry is marked as
// failed without their setting it.
DocumentResult Finish(Engine& engine, MainWindow& window, size_t index, DocumentResult result) {
    SetStatus(engine, window, index, result.outcome == DocumentOutcome::Converted ? text::kSuccess : text::kFailed);
    return result;
}

// The code stays 0 here, so a caller has to look at the outcome, not the code, to tell this from a
// conversion.
DocumentResult Declined(Engine& engine, MainWindow& window, size_t index, DocumentResult result) {
    result.outcome = DocumentOutcome::Declined;
    SetStatus(engine, window, index, text::kFailed);
    return result;
}

// The overwrite question; OK is a yes.
bool MayReplace(MainWindow& window) {
    return window.ShowMessage(MessageOwner::MainWindow, text::kOutputExists, text::kTitleNotice,
                              platform::kStyleOkCancel) == platform::kAnswerOk;
}

void WriteElapsedLine(int64_t seconds) {
    char line[64];
    std::snprintf(line, sizeof line, "Elapsed time = %.0f seconds\n", static_cast<double>(seconds));
    WriteConsoleText(line);
}

}  // namespace

std::optional<RunValues> MakeRunValues(const RunSettings& settings) {
    auto options = MakeExtractOptions(settings.charset_name, settings.group_index, settings.little_endian);
    if (!options) return std::nullopt;
    RunValues values;
    values.add_time = settings.add_time;
    values.same_folder = settings.same_folder;
    values.output_folder = settings.output_folder;
    values.options = *options;
    values.source_text_code = settings.source_text_code;
    return values;
}

DocumentResult ConvertDocument(Engine& engine, MainWindow& window, const RunValues& values, size_t index) {
    DocumentResult result;
    const std::optional<FileEntry> entry = engine.files.At(index);
    // An index without an entry returns the default result, Failed with code 0 and an empty output
    // path, and shows no status or message.
    if (!entry) return result;
    SetStatus(engine, window, index, text::kConverting);

    const std::wstring source = platform::WithTrailingSeparator(entry->folder) + entry->name;
    // BuildOutputPath joins by plain concatenation, so the folder has to end with a separator.
    const std::wstring folder = platform::WithTrailingSeparator(values.same_folder ? entry->folder : values.output_folder);
    const std::wstring name = values.add_time ? TimeSuffixedName(entry->name, engine.clock.LocalNow()) : L"";
    result.output_path = BuildOutputPath(folder, source, name);

    // A path the dispatcher's buffers cannot hold intact is refused rather
    // than cut or approximated into the name of another file.
    const auto native_source = platform::ToSystemCodePage(source, kSourcePathCapacity);
    if (!native_source || !platform::ToSystemCodePage(result.output_path, kOutputPathCapacity)) {
        result.code = QM_ERR_PATH_TOO_LONG;
        result.path_refused = true;
        ShowErrorMessage(window, result.code);
        return Finish(engine, window, index, result);
    }

    // A document already named *.txt beside its output would be replaced by
    // its own text.
    if (SamePath(result.output_path, source) || platform::IsSameFile(result.output_path, source)) {
        result.code = QM_ERR_CANT_CREATE;
        result.output_is_source = true;
        ShowErrorMessage(window, result.code);
        return Finish(engine, window, index, result);
    }

    bool replacing = false;
    // A name with the time added skips both this question and the notice below. The notice appears
    // only when the output does not exist yet, and its answer is not used.
    if (!values.add_time && platform::FileExists(result.output_path)) {
        if (!MayReplace(window)) return Declined(engine, window, index, result);
        replacing = true;
    } else if (!values.add_time && values.same_folder) {
        window.ShowMessage(MessageOwner::MainWindow, text::kOverwritesSource, text::kTitleNotice, platform::kStyleOk);
    }

    // Read after the first question, so the wait for that answer is not counted; the wait for a
    // later one is.
    const int64_t start = engine.clock.SecondsNow();
    // Only a kind detection that ran out of memory says so; any other failure
    // is reported by the conversion itself, with its own message.
    FileKindInfo kind{};
    if (engine.dispatcher.GetFileKind(native_source->c_str(), kind) == QM_ERR_NO_MEMORY)
        window.ShowMessage(MessageOwner::MainWindow, text::kNotEnoughMemory, text::kTitleWrong, platform::kStyleOk);

    OutputFile output(kOutputPathCapacity);
    OutputFile::Outcome made = replacing ? output.CreateBeside(result.output_path) : output.CreateNew(result.output_path);
    if (made == OutputFile::Outcome::NameTaken) {
        // Another run made the file since it was looked for.
        if (!values.add_time && !MayReplace(window)) return Declined(engine, window, index, result);
        // CreateBeside does not return NameTaken: it tries other names itself and ends with
        // Failed, so one more call settles the outcome.
        made = output.CreateBeside(result.output_path);
    }
    if (made == OutputFile::Outcome::Ready) {
        JobContext job{};
        job.options = values.options;
        // Dereferenced below without a test, because Ready means that OutputFile has already
        // converted this same path within the same capacity.
        const auto native_output = platform::ToSystemCodePage(output.path(), kOutputPathCapacity);
        std::memcpy(job.source_path, native_source->c_str(), native_source->size() + 1);
        std::memcpy(job.output_path, native_output->c_str(), native_output->size() + 1);
        result.code = ExtractToFile(engine.dispatcher, window, &job, values.source_text_code, &result.system_error);
        // The system error is kept only with QM_ERR_FORMAT; with any other code it is cleared, so
        // the result does not carry a stray value.
        if (result.code != QM_ERR_FORMAT) result.system_error = 0;
        // Finish runs only for code 0. It fails when the rename fails or when a signal has removed
        // the outputs; in the second case the run is ending, so no message is shown.
        if (result.code == 0 && !output.Finish()) {
            result.interrupted = PartialOutputsRemoved();
            result.code = QM_ERR_CANT_WRITE;
            result.system_error = output.system_error();
            if (!result.interrupted) ShowErrorMessage(window, result.code);
        }
    } else {
        result.interrupted = made == OutputFile::Outcome::RunEnding;
        // The output path itself passed the check above, so TooLong can only come from the partial
        // name, which may be longer: report.txt has 10 characters, report.~qm0a1b2c has 16.
        result.path_refused = made == OutputFile::Outcome::TooLong;
        result.code = result.path_refused ? QM_ERR_PATH_TOO_LONG : QM_ERR_CANT_CREATE;
        result.system_error = output.system_error();
        if (!result.interrupted) ShowErrorMessage(window, result.code);
    }
    // Anything not finished is removed here: a failure leaves no partial text.
    output.Abandon();
    WriteElapsedLine(engine.clock.SecondsNow() - start);

    result.outcome = result.code == 0 ? DocumentOutcome::Converted : DocumentOutcome::Failed;
    return Finish(engine, window, index, result);
}

}  // namespace quillmark
