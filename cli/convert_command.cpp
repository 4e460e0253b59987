// quillmark convert: the engine's per-document conversion over the documents
// named on the command line, several at once.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cwctype>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "cli/console.h"
#include "cli/progress.h"
#include "cli/quiet_window.h"
#include "contracts/result_codes.h"
#include "engine/adding/adding.h"
#include "engine/encoding/encoding_choice.h"
#include "engine/engine.h"
#include "engine/platform/file_system.h"
#include "engine/runner/convert_document.h"
#include "engine/text/local_text.h"
#include "engine/text/text_ids.h"

namespace quillmark::cli {

namespace {

// What every document's window shares.
struct RunConsole {
    OverwriteMode overwrite;
    Progress& progress;
    std::atomic<bool> source_notice_shown{false};
};

// The window of one document's conversion: questions are answered by
// --overwrite or by the user, notices name the document. The call layer's
// ownerless error boxes are left to the summary, which names the document
// with the same message.
class DocumentConsole final : public QuietWindow {
public:
    DocumentConsole(RunConsole& run, std::wstring name) : run_(run), name_(std::move(name)) {}

    int ShowMessage(MessageOwner owner, int text_id, int, unsigned) override {
        if (owner == MessageOwner::None) return platform::kAnswerOk;
        if (text_id == text::kOutputExists) return AnswerOverwrite();
        // The warning about writing beside the sources is the same for every
        // document, so it is given once.
        if (text_id == text::kOverwritesSource && run_.source_notice_shown.exchange(true)) return platform::kAnswerOk;
        run_.progress.Interrupt([&] { ReportProblem(name_, text::LocalText(text_id)); });
        return platform::kAnswerOk;
    }

private:
    int AnswerOverwrite() {
        if (run_.overwrite == OverwriteMode::Yes) return platform::kAnswerOk;
        if (run_.overwrite == OverwriteMode::No) return platform::kAnswerCancel;
        return run_.progress.Interrupt([&] {
            Write(stderr, name_ + L": " + text::LocalText(text::kOutputExists) + L" [y/N] ");
            std::fflush(stderr);
            std::wstring answer;
            if (!ReadLine(answer)) return platform::kAnswerCancel;
            std::transform(answer.begin(), answer.end(), answer.begin(), [](wchar_t c) { return std::towlower(c); });
            return answer == L"y" || answer == L"yes" ? platform::kAnswerOk : platform::kAnswerCancel;
        });
    }

    RunConsole& run_;
    std::wstring name_;
};

// Ctrl-C stops the run between documents, so that no text is left half
// written; the documents under way are finished first.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnInterrupt(int) { interrupted = true; }

struct Problem {
    std::wstring name;
    std::wstring text;
};

void CollectFolder(Engine& engine, MainWindow& window, const std::wstring& folder, bool recursive) {
    ScanFolderInline(engine, window, folder);
    if (!recursive) return;
    std::vector<platform::FolderItem> items;
    if (!platform::ListFolder(folder, items)) return;
    for (const platform::FolderItem& item : items)
        if (item.is_folder) CollectFolder(engine, window, platform::WithTrailingSeparator(folder) + item.name, true);
}

// Documents of the same output name are converted one after the other in
// list order, as the window's runner would: the later one meets the earlier
// one's output. Groups run at once.
std::vector<std::vector<size_t>> GroupByOutput(const Engine& engine, const RunValues& values) {
    std::map<std::wstring, size_t> group_of;
    std::vector<std::vector<size_t>> groups;
    for (size_t i = 0; i < engine.files.Count(); ++i) {
        const FileEntry entry = *engine.files.At(i);
        std::wstring key = platform::WithTrailingSeparator(values.same_folder ? entry.folder : values.output_folder) +
                           entry.name.substr(0, entry.name.rfind(L'.'));
#if defined(_WIN32)
        std::transform(key.begin(), key.end(), key.begin(), [](wchar_t c) { return std::towlower(c); });
#endif
        const auto [found, added] = group_of.emplace(key, groups.size());
        if (added) groups.emplace_back();
        groups[found->second].push_back(i);
    }
    return groups;
}

int JobCount(const Options& options) {
    if (options.jobs > 0) return options.jobs;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

std::wstring Plural(size_t count, int text_id) { return std::to_wstring(count) + L" " + text::LocalText(text_id); }

}  // namespace

int RunConvert(const Options& options, Dispatcher& dispatcher) {
    const auto encoding = FindEncoding(options.encoding);
    if (!encoding) {
        WriteLine(stderr, L"quillmark: unknown encoding '" + options.encoding + L"'");
        return 2;
    }
    RunSettings settings;
    settings.add_time = options.add_time;
    settings.group_index = encoding->group;
    settings.charset_name = options.encoding;
    settings.little_endian = options.little_endian && ByteOrderOffered(encoding->group, encoding->item);
    settings.same_folder = !options.output_folder.has_value();
    settings.output_folder = options.output_folder.value_or(L"");
    settings.source_text_code = options.source_text_code;
    // The encoding names are ASCII, so they always reach the dispatcher.
    const RunValues values = *MakeRunValues(settings);

    SystemClock clock;
    Engine engine(dispatcher, clock, L"");
    QuietWindow collector;
    std::vector<Problem> failures;
    for (const std::wstring& path : options.paths) {
        const size_t before = engine.files.Count();
        if (platform::IsFolder(path)) {
            CollectFolder(engine, collector, path, options.recursive);
            if (engine.files.Count() == before) ReportProblem(path, text::LocalText(text::kCliNothingFound));
            continue;
        }
        const int32_t verdict = platform::FileExists(path) ? CheckCandidate(dispatcher, path) : QM_ERR_FILE_NOT_FOUND;
        if (verdict != 0) {
            failures.push_back({path, FailureText(verdict)});
            continue;
        }
        size_t name_start = path.size();
        while (name_start > 0 && !platform::IsPathSeparator(path[name_start - 1])) --name_start;
        const std::wstring folder = name_start > 0 ? path.substr(0, name_start) : std::wstring(L".") + platform::kPathSeparator;
        AddFileEntry(engine.files, collector, MakeCandidateEntry(path.substr(name_start), folder));
    }
    if (options.output_folder) {
        std::error_code ignored;  // a folder that cannot be made fails each document with its message
        std::filesystem::create_directories(std::filesystem::path(*options.output_folder), ignored);
    }

    const size_t count = engine.files.Count();
    Progress progress(count, IsTerminal(stderr));
    const bool interactive = IsTerminal(stdin) && IsTerminal(stderr);
    RunConsole run{options.overwrite.value_or(interactive ? OverwriteMode::Ask : OverwriteMode::No), progress};
    std::vector<DocumentResult> results(count);
    const std::vector<std::vector<size_t>> groups = GroupByOutput(engine, values);
    std::atomic<size_t> next_group{0};
    auto work = [&] {
        for (size_t g; !interrupted && (g = next_group++) < groups.size();) {
            for (size_t index : groups[g]) {
                if (interrupted) break;
                const std::wstring name = engine.files.At(index)->name;
                DocumentConsole window(run, name);
                results[index] = ConvertDocument(engine, window, values, index);
                progress.Done(name, engine.files.At(index)->status);
            }
        }
    };
    engine.files.HoldForRun(true);
    const auto previous_handler = std::signal(SIGINT, OnInterrupt);
    std::vector<std::thread> workers;
    const size_t worker_count = std::min<size_t>(static_cast<size_t>(JobCount(options)), groups.size());
    for (size_t i = 1; i < worker_count; ++i) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
    std::signal(SIGINT, previous_handler);
    engine.files.HoldForRun(false);
    progress.Finish();

    size_t converted = 0;
    std::vector<Problem> skipped;
    for (size_t i = 0; i < count; ++i) {
        const FileEntry entry = *engine.files.At(i);
        const std::wstring source = platform::WithTrailingSeparator(entry.folder) + entry.name;
        const DocumentResult& result = results[i];
        if (result.output_path.empty()) continue;  // not reached before an interrupt
        if (result.outcome == DocumentOutcome::Converted) {
            ++converted;
            WriteLine(stdout, source + L" -> " + result.output_path);
        } else if (result.outcome == DocumentOutcome::Declined) {
            skipped.push_back({source, text::LocalText(text::kCliOutputKept) + L": " + result.output_path});
        } else {
            const std::wstring why = result.path_refused       ? text::LocalText(text::kCliPathRefused)
                                     : result.output_is_source ? text::LocalText(text::kCliOutputIsSource)
                                                               : FailureText(result.code);
            failures.push_back({source, why});
        }
    }
    for (const Problem& problem : skipped) ReportProblem(problem.name, problem.text);
    for (const Problem& problem : failures) ReportProblem(problem.name, text::LocalText(text::kFailed) + L" " + problem.text);
    if (converted == 0 && skipped.empty() && failures.empty()) WriteLine(stderr, text::LocalText(text::kCliNothingFound));
    WriteLine(stderr, Plural(converted, text::kCliConverted) + L", " + Plural(failures.size(), text::kCliFailed) + L", " +
                          Plural(skipped.size(), text::kCliSkipped));
    return failures.empty() && !interrupted && (converted > 0 || !skipped.empty()) ? 0 : 1;
}

}  // namespace quillmark::cli
