#include "engine/runner/convert_document.h"

#include <cstdio>
#include <cstring>

#include "contracts/result_codes.h"
#include "engine/dispatch/call_layer.h"
#include "engine/encoding/encoding_choice.h"
#include "engine/job/document_job.h"
#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"
#include "engine/platform/message_box.h"
#include "engine/runner/output_path.h"
#include "engine/text/local_text.h"
#include "engine/text/text_ids.h"

namespace quillmark {

namespace {

// The source path reaches the dispatcher in a 200-byte buffer, the output
// path in the job's 260-byte field.
constexpr size_t kSourcePathCapacity = 200;
constexpr size_t kOutputPathCapacity = sizeof(JobContext::output_path);

void SetStatus(Engine& engine, MainWindow& window, size_t index, int text_id) {
    (void)engine.files.SetStatus(index, text::LocalText(text_id));  // the list is held by the run
    window.RedrawList();
}

void WriteElapsedLine(int64_t seconds) {
    char line[64];
    std::snprintf(line, sizeof line, "Elapsed time = %.0f seconds\n", static_cast<double>(seconds));
    WriteConsoleText(line);
}

// The window program's questions and notices around a document.
class WindowHooks final : public JobHooks {
public:
    WindowHooks(Engine& engine, MainWindow& window, const RunValues& values)
        : engine_(engine), window_(window), values_(values) {}

    // With the time in the name, an existing file is replaced unasked.
    bool MayReplace(const std::wstring&) override {
        return values_.add_time ||
               window_.ShowMessage(MessageOwner::MainWindow, text::kOutputExists, text::kTitleNotice,
                                   platform::kStyleOkCancel) == platform::kAnswerOk;
    }

    void BeforeExtraction(int32_t kind_code, bool replacing) override {
        if (!values_.add_time && !replacing && values_.same_folder)
            window_.ShowMessage(MessageOwner::MainWindow, text::kOverwritesSource, text::kTitleNotice,
                                platform::kStyleOk);
        start_ = engine_.clock.SecondsNow();
        // Only a kind detection that ran out of memory says so; any other
        // failure is reported by the conversion itself, with its own message.
        if (kind_code == QM_ERR_NO_MEMORY)
            window_.ShowMessage(MessageOwner::MainWindow, text::kNotEnoughMemory, text::kTitleWrong,
                                platform::kStyleOk);
    }

    // The time from the kind detection to the end, message boxes included.
    void EndElapsedTime() const {
        if (start_ >= 0) WriteElapsedLine(engine_.clock.SecondsNow() - start_);
    }

private:
    Engine& engine_;
    MainWindow& window_;
    const RunValues& values_;
    int64_t start_ = -1;
};

// The dispatcher's file export, which shows its own message for a failure.
class FileExport final : public TextSink {
public:
    FileExport(Engine& engine, MainWindow& window, const RunValues& values)
        : engine_(engine), window_(window), values_(values) {}

    bool NeedsName() const override { return true; }

    Extraction Extract(const std::string& reader_path, uint64_t, TextFile& output) override {
        Extraction extraction;
        const auto native_output = platform::ToSystemCodePage(output.temporary_path(), kOutputPathCapacity);
        if (!native_output) {
            extraction.code = QM_ERR_PATH_TOO_LONG;
            ShowErrorMessage(window_, extraction.code);
            return extraction;
        }
        JobContext job{};
        job.options = values_.options;
        std::memcpy(job.source_path, reader_path.c_str(), reader_path.size() + 1);
        std::memcpy(job.output_path, native_output->c_str(), native_output->size() + 1);
        extraction.code =
            ExtractToFile(engine_.dispatcher, window_, &job, values_.source_text_code, &extraction.system_error);
        if (extraction.code != QM_ERR_FORMAT) extraction.system_error = 0;
        extraction.has_text = extraction.code != QM_ERR_NO_TEXT;
        extraction.bytes = output.Size();
        return extraction;
    }

private:
    Engine& engine_;
    MainWindow& window_;
    const RunValues& values_;
};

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
    if (!entry) return result;
    SetStatus(engine, window, index, text::kConverting);

    const std::wstring source = platform::WithTrailingSeparator(entry->folder) + entry->name;
    const std::wstring folder =
        platform::WithTrailingSeparator(values.same_folder ? entry->folder : values.output_folder);
    const std::wstring name = values.add_time ? TimeSuffixedName(entry->name, engine.clock.LocalNow()) : L"";
    result.output_path = BuildOutputPath(folder, source, name);

    // A path the dispatcher's buffers cannot hold intact is refused rather
    // than cut or approximated into the name of another file.
    if (!platform::ToSystemCodePage(source, kSourcePathCapacity) ||
        !platform::ToSystemCodePage(result.output_path, kOutputPathCapacity)) {
        result.code = QM_ERR_PATH_TOO_LONG;
        result.path_refused = true;
        ShowErrorMessage(window, result.code);
        SetStatus(engine, window, index, text::kFailed);
        return result;
    }

    WindowHooks hooks(engine, window, values);
    FileExport sink(engine, window, values);
    JobRules rules;
    rules.documents_only = false;  // the dispatcher's own message says what a file is not
    rules.reader_path_capacity = kSourcePathCapacity;
    const JobOutcome outcome =
        RunDocumentJob(engine.dispatcher, {source, result.output_path, true}, rules, RunSources{}, sink, hooks);
    hooks.EndElapsedTime();

    result.code = outcome.code;
    result.system_error = outcome.system_error;
    switch (outcome.result) {
        case JobResult::Converted: result.outcome = DocumentOutcome::Converted; break;
        case JobResult::Skipped: result.outcome = DocumentOutcome::Declined; break;
        default: result.outcome = DocumentOutcome::Failed; break;
    }
    result.output_is_source = outcome.problem == JobProblem::OutputIsSource;
    result.path_refused = outcome.problem == JobProblem::PathRefused || outcome.code == QM_ERR_PATH_TOO_LONG;
    // The file export has shown the message of its own failures.
    const bool shown = outcome.problem == JobProblem::Extraction || outcome.result == JobResult::NoText ||
                       outcome.result == JobResult::Skipped || outcome.result == JobResult::Converted ||
                       (outcome.problem == JobProblem::CannotWrite && outcome.code != QM_ERR_CANT_WRITE);
    if (!shown) ShowErrorMessage(window, outcome.code);
    SetStatus(engine, window, index, result.outcome == DocumentOutcome::Converted ? text::kSuccess : text::kFailed);
    return result;
}

}  // namespace quillmark
