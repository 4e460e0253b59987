// quillmark convert: every document into its own text file, several at once,
// and a summary that says what became of each.
#include <algorithm>
#include <atomic>
#include <cwctype>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_set>
#include <vector>

#include "cli/commands.h"
#include "cli/console.h"
#include "cli/documents.h"
#include "cli/files.h"
#include "cli/progress.h"
#include "cli/report.h"
#include "cli/stop_signals.h"
#include "cli/texts.h"
#include "contracts/result_codes.h"
#include "engine/clock.h"
#include "engine/platform/file_system.h"
#include "engine/runner/output_path.h"

namespace quillmark::cli {

namespace {

// The output path is settled by PlanOutputs before a worker starts, so the workers never have to
// agree on names among themselves.
struct Job {
    FoundDocument document;
    std::wstring output;
};

// Walks back from the end to just past the last separator. "a/bc" gives 2; a path without a
// separator gives 0, so all of it is the name; one that ends in a separator gives its size, so the
// name is empty.
size_t NameStart(const std::wstring& path) {
    size_t start = path.size();
    while (start > 0 && !platform::IsPathSeparator(path[start - 1])) --start;
    return start;
}

std::wstring NameOf(const std::wstring& path) { return path.substr(NameStart(path)); }

// The folder part of a path, with its separator.
std::wstring FolderOf(const std::wstring& path) {
    const size_t start = NameStart(path);
    // A bare name has no folder part and gets the current folder, so that the result ends in a
    // separator in both cases. Convert relies on that when it cuts the last character off for a
    // message.
    return start > 0 ? path.substr(0, start) : std::wstring(L".") + platform::kPathSeparator;
}

// The form in which names are compared, never the one written to disk. On Windows names that
// differ only in case count as one; elsewhere "A.txt" and "a.txt" stay two names.
std::wstring NameKey(std::wstring path) {
#if defined(_WIN32)
    std::transform(path.begin(), path.end(), path.begin(), [](wchar_t c) { return std::towlower(c); });
#endif
    return path;
}

// Each document's text file: beside it, or under -o with the folders below
// a folder named mirrored. Two documents of a run never share a name: a
// later one gets "_2", "_3" ... before ".txt".
std::vector<Job> PlanOutputs(std::vector<FoundDocument> documents, const Options& options, Clock& clock) {
    std::vector<Job> jobs;
    jobs.reserve(documents.size());
    // Holds the names given out in this run only. A text already on the disk is not looked for
    // here; Convert meets it when it creates the output.
    std::unordered_set<std::wstring> taken;
    taken.reserve(documents.size());
    const std::wstring top = options.output_folder ? platform::WithTrailingSeparator(*options.output_folder) : L"";
    for (FoundDocument& document : documents) {
        const std::wstring folder = options.output_folder ? top + document.relative_folder : FolderOf(document.path);
        const std::wstring explicit_name =
            options.add_time ? TimeSuffixedName(NameOf(document.path), clock.LocalNow()) : L"";
        std::wstring output = BuildOutputPath(folder, document.path, explicit_name);
        // Four characters are the length of ".txt", which the built path has to end in; the
        // numbered names below put it back.
        const std::wstring stem = output.substr(0, output.size() - 4);
        // The insert both tests a name and reserves it. Three documents that all lead to "a.txt"
        // get "a.txt", "a_2.txt" and "a_3.txt": each try starts from the stem again, so the
        // numbers do not pile up as "a_2_3.txt".
        for (int n = 2; !taken.insert(NameKey(output)).second; ++n) output = stem + L"_" + std::to_wstring(n) + L".txt";
        // The document is moved away last, because the folder and the name above are read from it.
        jobs.push_back({std::move(document), std::move(output)});
    }
    return jobs;
}

// NotRun is what a job keeps when a stop signal came before or during its conversion. PassedOver
// is a file of a scanned folder that turned out to be no document; it appears in neither the
// report nor the summary. Damaged keeps its text but still counts as a failure.
enum class Outcome { NotRun, Converted, NoText, Failed, Damaged, Skipped, PassedOver };

// The outcome, not the code, says what became of a document: a blank document is NoText and a
// strict encoding failure is Failed, both possibly with code 0.
struct JobResult {
    Outcome outcome = Outcome::NotRun;
    int32_t code = 0;
    std::wstring kind;
    Extraction extraction;
    std::wstring message;
};

// Converts the planned jobs on several threads. Workers share the dispatcher, the progress display
// and the set of folders made, while each result has a slot of its own. The results are complete
// only after Run has returned.
class ConvertRun {
public:
    // Without an explicit overwrite choice the user is asked only if standard input and standard
    // error are both terminals. Otherwise existing files are kept, so that a script does not wait
    // for an answer nobody gives.
    ConvertRun(const Options& options, Dispatcher& dispatcher, const TextRequest& request, std::wstring encoding,
               std::vector<Job> jobs)
        : options_(options),
          dispatcher_(dispatcher),
          request_(request),
          encoding_(std::move(encoding)),
          jobs_(std::move(jobs)),
          results_(jobs_.size()),
          progress_(jobs_.size(), options.verbosity != Verbosity::Quiet && (options.progress || IsTerminal(stderr)),
                    IsTerminal(stderr)),
          overwrite_(options.overwrite.value_or(IsTerminal(stdin) && IsTerminal(stderr) ? OverwriteMode::Ask
                                                                                          : OverwriteMode::No)) {}

    // The calling thread is one of the workers. With worker_count 8 and 3 jobs, two threads are
    // started and the caller is the third; with no jobs none is started.
    void Run(int worker_count) {
        // Hands each index to exactly one worker. As results_ keeps its size, the workers write to
        // different elements and need no lock for it.
        std::atomic<size_t> next{0};
        auto work = [&] {
            // The signal is tested before an index is taken, so the jobs left over after a stop
            // stay NotRun. The counter may run past the number of jobs, by one for each worker.
            for (size_t i; StopSignals::Caught() == 0 && (i = next++) < jobs_.size();) {
                results_[i] = Convert(jobs_[i]);
                Tell(jobs_[i], results_[i]);
            }
        };
        std::vector<std::thread> workers;
        for (int i = 1; i < std::min<int>(worker_count, static_cast<int>(jobs_.size())); ++i) workers.emplace_back(work);
        work();
        // The threads hold references to next and to this object, so they must have ended before
        // this function returns and before anyone reads the results.
        for (std::thread& worker : workers) worker.join();
        progress_.Finish();
    }

    const std::vector<Job>& jobs() const { return jobs_; }
    const std::vector<JobResult>& results() const { return results_; }

private:
    static JobResult PassedOver() {
        JobResult result;
        result.outcome = Outcome::PassedOver;
        return result;
    }

    // For failures that come before the kind is known; the report then shows an empty kind and
    // zero counts.
    static JobResult Failed(std::wstring message, int32_t code) {
        JobResult result;
        return Failed(result, std::move(message), code);
    }

    // The result so far (its kind, its counts) as a failure.
    static JobResult Failed(JobResult result, std::wstring message, int32_t code) {
        result.outcome = Outcome::Failed;
        result.code = code;
        result.message = std::move(message);
        return result;
    }

    // Runs on several threads at once. The checks on the source come first, so a document that
    // cannot be read, is not supported or is protected leaves neither a folder nor a file behind.
    // Every return before Commit gives up the text written so far.
    JobResult Convert(const Job& job) {
        SourceFile source;
        switch (source.Open(job.document.path)) {
            case SourceFile::Problem::None: break;
            case SourceFile::Problem::Missing: return Failed(Say(Msg::NoSuchFile), QM_ERR_FILE_NOT_FOUND);
            case SourceFile::Problem::NotRegular:
                // A path the user named must be answered with an error, whereas an entry found by
                // scanning is left out silently.
                return job.document.named ? Failed(Say(Msg::NotRegularFile), QM_ERR_CANT_OPEN) : PassedOver();
            case SourceFile::Problem::CannotOpen:
                return Failed(Say(Msg::CannotRead, {SystemReason(source.ErrorNumber())}), QM_ERR_CANT_OPEN);
        }
        // The source could be opened, but there is no path to hand to the reader, which takes a
        // path and not an open file.
        if (source.ReaderPath().empty()) return Failed(Say(Msg::PathRefused), QM_ERR_PATH_TOO_LONG);
        // Any code but 0 ends here, including the not-supported code that DetectKind sets for a
        // file the reader knows but that is no Apple Works document.
        const DocumentKind kind = DetectKind(dispatcher_, source.ReaderPath());
        if (kind.code != 0)
            return job.document.named ? Failed(FailureText(kind.code), kind.code) : PassedOver();
        JobResult result;
        // Filled in before the later checks, so that their failures still carry the kind into the
        // report.
        result.kind = KindInWords(kind.name, source.FirstByte());
        if (kind.protection != 0) return Failed(result, Say(Msg::Protected), QM_ERR_ENCRYPTED);
        // Only a text of the document's own name can be the document itself
        // (a rename over another link leaves the document as it was), and a
        // look-up in the output folder waits for the others creating there.
        if (NameKey(NameOf(job.output)) == NameKey(NameOf(job.document.path)) &&
            platform::IsSameFile(job.output, job.document.path))
            return Failed(result, Say(Msg::OutputIsSource), QM_ERR_CANT_CREATE);

        const std::wstring folder = FolderOf(job.output);
        int error_number = 0;
        if (!MakeOutputFolder(folder, error_number))
            return Failed(result, Say(Msg::CannotMakeFolder, {folder.substr(0, folder.size() - 1), SystemReason(error_number)}),
                          QM_ERR_CANT_CREATE);
        // A new text is created where it goes; only one that replaces a file
        // goes through a temporary name.
        OutputFile output;
        // The first try never replaces anything, so the creation itself finds out whether the file
        // exists. The user is asked only after EEXIST, not after other errors such as a missing
        // permission.
        bool created = output.Create(job.output, false);
        if (!created && output.ErrorNumber() == EEXIST && MayReplace(job.output)) created = output.Create(job.output, true);
        // Still EEXIST means that replacing was not allowed, which is a skip and no failure. If
        // the second try failed for another reason, the error falls through to the next check.
        if (!created && output.ErrorNumber() == EEXIST) {
            result.outcome = Outcome::Skipped;
            result.code = QM_ERR_CANT_CREATE;
            result.message = Say(Msg::OutputExists, {job.output});
            return result;
        }
        if (!created) return Failed(result, CannotWrite(job, output), QM_ERR_CANT_CREATE);

        // The writer passes its bytes on to output through a reference, so output has to be
        // declared before it and outlive it.
        LineEndWriter writer(request_.unit_size, request_.big_endian, request_.line_end,
                             [&](const char* bytes, size_t length) { return output.Write(bytes, length); });
        result.extraction = ExtractText(dispatcher_, source.ReaderPath(), request_, writer, StopSignals::Caught());
        const Extraction& extraction = result.extraction;
        result.code = extraction.code;
        // The outcome is still NotRun here, so Tell stays silent and the summary counts the
        // document as not run.
        if (extraction.sink_failed && StopSignals::Caught() != 0) return result;  // not run; the partial text goes with output
        // Tested before the reader's own code, because a refused write can make the reader fail as
        // well, and the system's reason for the write says more.
        if (extraction.sink_failed)
            return Failed(result, CannotWrite(job, output), extraction.code != 0 ? extraction.code : QM_ERR_CANT_WRITE);
        // A blank document gives its paragraph ends alone.
        if (extraction.code == QM_ERR_NO_TEXT || (extraction.code == 0 && !extraction.has_text)) {
            // Returns without Commit, so a document without text gets no empty file beside it.
            result.outcome = Outcome::NoText;
            result.message = Say(Msg::NoTextOfKind, {KindWord(kind.name)});
            return result;
        }
        // Text from a damaged document is kept only under salvage and only if there is some. With
        // salvage and 1200 bytes the code goes on to Commit and ends as Damaged; with 0 bytes it
        // is Failed.
        if (extraction.code != 0 && (!IsDamage(extraction.code) || !options_.salvage || extraction.bytes == 0))
            return Failed(result, FailureText(extraction.code, extraction.damaged_at), extraction.code);
        if (extraction.code == 0 && options_.strict_encoding && extraction.substituted > 0)
            return Failed(result, Say(Msg::StrictEncoding, {std::to_wstring(extraction.substituted), encoding_}),
                          extraction.code);
        if (!output.Commit()) return Failed(result, CannotWrite(job, output), QM_ERR_CANT_WRITE);
        result.outcome = extraction.code == 0 ? Outcome::Converted : Outcome::Damaged;
        // A negative damaged_at means that no position is known, and the message then names none.
        if (result.outcome == Outcome::Damaged)
            result.message = extraction.damaged_at >= 0
                                 ? Say(Msg::DamagedAtKept, {std::to_wstring(extraction.damaged_at)})
                                 : Say(Msg::DamagedKept);
        return result;
    }

    static std::wstring CannotWrite(const Job& job, const OutputFile& output) {
        return Say(Msg::CannotWrite, {job.output, SystemReason(output.ErrorNumber())});
    }

    // A time-stamped name is replaced without a question, whatever the overwrite mode. The
    // question comes last, so it is put only in Ask mode.
    bool MayReplace(const std::wstring& output) {
        return options_.add_time || overwrite_ == OverwriteMode::Yes ||
               (overwrite_ == OverwriteMode::Ask && AskToReplace(output));
    }

    // Each output folder is made once, by the first document that needs it.
    bool MakeOutputFolder(const std::wstring& folder, int& error_number) {
        // Held while the folder is being made, so a second worker that needs the same folder waits
        // until it exists.
        std::lock_guard guard(folders_lock_);
        if (made_folders_.contains(folder)) return true;
        // A failure is not remembered: the next document for this folder tries again and reports
        // its own error.
        if (!MakeFolders(folder, error_number)) return false;
        made_folders_.insert(folder);
        return true;
    }

    // Only "y" or "yes", in any case, replaces the file; an empty line or the end of the input
    // means no. Question and answer go through Interrupt as one step.
    bool AskToReplace(const std::wstring& output) {
        return progress_.Interrupt([&] {
            Write(stderr, Say(Msg::ReplaceQuestion, {output}) + L" [y/N] ");
            // The question has no line end, so it is flushed before the wait for the answer.
            std::fflush(stderr);
            std::wstring answer;
            if (!ReadLine(answer)) return false;
            std::transform(answer.begin(), answer.end(), answer.begin(), [](wchar_t c) { return std::towlower(c); });
            return answer == L"y" || answer == L"yes";
        });
    }

    // What the user hears of one document as soon as it is done.
    void Tell(const Job& job, const JobResult& result) {
        const std::wstring shown = job.document.named ? job.document.path : job.document.relative_folder + NameOf(job.document.path);
        if (result.outcome == Outcome::PassedOver || result.outcome == Outcome::NotRun) return;
        // Failed and Damaged are told even under Quiet, while a skipped file is named only under
        // Verbose because the summary counts it anyway.
        std::vector<std::wstring> notes;
        const bool quiet = options_.verbosity == Verbosity::Quiet;
        const bool verbose = options_.verbosity == Verbosity::Verbose;
        if (result.outcome == Outcome::Failed || result.outcome == Outcome::Damaged) notes.push_back(result.message);
        if (result.outcome == Outcome::NoText && !quiet) notes.push_back(result.message);
        if (result.outcome == Outcome::Skipped && verbose) notes.push_back(result.message);
        // A failed document keeps no text, so its substituted characters are of no interest to the
        // user.
        if (result.extraction.substituted > 0 && !quiet && result.outcome != Outcome::Failed)
            notes.push_back(Say(Msg::Substituted, {std::to_wstring(result.extraction.substituted), encoding_}));
        if (result.extraction.embedded_passed_over > 0 && !quiet)
            notes.push_back(Say(Msg::EmbeddedPassedOver, {std::to_wstring(result.extraction.embedded_passed_over)}));
        // The callback refers to locals of this call and so has to run before Done returns.
        progress_.Done(shown, [&] {
            for (const std::wstring& note : notes) ReportProblem(job.document.path, note);
            if (verbose && (result.outcome == Outcome::Converted || result.outcome == Outcome::Damaged))
                WriteLine(stdout, job.document.path + L" -> " + job.output);
        });
    }

    // The options, the dispatcher and the request are held by reference and must outlive the run.
    const Options& options_;
    Dispatcher& dispatcher_;
    const TextRequest& request_;
    std::wstring encoding_;
    // Must stay declared before results_ and progress_: members are initialised in this order, and
    // both take their size from it.
    std::vector<Job> jobs_;
    std::vector<JobResult> results_;
    Progress progress_;
    OverwriteMode overwrite_;
    // Guards made_folders_ and the making of the folders themselves.
    std::mutex folders_lock_;
    std::set<std::wstring> made_folders_;
};

int JobCount(const Options& options) {
    if (options.jobs > 0) return options.jobs;
    // The library may answer 0 when it cannot tell the number of cores; one worker is used then.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Converted: return "converted";
        case Outcome::NoText: return "no text";
        case Outcome::Failed: return "failed";
        case Outcome::Damaged: return "damaged";
        case Outcome::Skipped: return "skipped";
        // RunConvert does not report PassedOver or NotRun, the outcomes that end up here.
        default: return "not converted";
    }
}

}  // namespace

int RunConvert(const Options& options, Dispatcher& dispatcher) {
    const auto encoding = EncodingOfOptions(options);
    if (!encoding) return kExitUsage;
    DocumentGathering gathering(options.recursive);
    for (const std::wstring& path : options.paths) gathering.AddPath(path);
    if (options.files_from) {
        const bool from_input = *options.files_from == L"-";
        // A list that cannot be opened is null, which AddList answers with false. Standard input
        // is left open.
        std::FILE* list = from_input ? stdin : OpenStream(*options.files_from, "rb");
        const bool read = gathering.AddList(list, options.null_separated);
        if (list != nullptr && !from_input) std::fclose(list);
        if (!read) {
            ReportProblem(*options.files_from, Say(Msg::CannotRead, {SystemReason(errno)}));
            return kExitFailed;
        }
    }
    if (options.output_folder == L"-") {
        // Problems count too, so a single missing file passes on to RunCat, which gets its path. A
        // folder is accepted if it holds exactly one document.
        if (gathering.documents.size() + gathering.problems.size() != 1) {
            WriteLine(stderr, L"quillmark: convert -o - writes the text of one document to standard output");
            return kExitUsage;
        }
        Options cat = options;
        cat.paths = {gathering.problems.empty() ? gathering.documents[0].path : gathering.problems[0].path};
        return RunCat(cat, dispatcher);
    }
    std::optional<ReportFile> report;
    if (options.report) {
        report.emplace();
        // Opened before the first conversion, so a report that cannot be written stops the command
        // while nothing has been done yet.
        if (!report->Open(*options.report)) {
            ReportProblem(*options.report, Say(Msg::CannotWrite, {*options.report, SystemReason(report->ErrorNumber())}));
            return kExitFailed;
        }
    }

    SystemClock clock;
    const TextRequest request = MakeTextRequest(options, *encoding);
    // Takes the documents out of gathering; only its problems are used from here on.
    ConvertRun run(options, dispatcher, request, encoding->name, PlanOutputs(std::move(gathering.documents), options, clock));
    for (const PathProblem& problem : gathering.problems) ReportProblem(problem.path, problem.text);
    {
        const StopSignals signals;
        run.Run(JobCount(options));
    }

    std::map<Outcome, size_t> counts;
    size_t skipped_exists = 0;
    uint64_t substituted = 0;
    int embedded = 0;
    // Goes by job order, not by the order in which the workers finished, so the report does not
    // depend on timing.
    for (size_t i = 0; i < run.jobs().size(); ++i) {
        const JobResult& result = run.results()[i];
        const Job& job = run.jobs()[i];
        ++counts[result.outcome];
        if (result.outcome == Outcome::Skipped) ++skipped_exists;
        substituted += result.extraction.substituted;
        embedded += result.extraction.embedded_passed_over;
        if (report && result.outcome != Outcome::PassedOver && result.outcome != Outcome::NotRun) {
            const bool kept = result.outcome == Outcome::Converted || result.outcome == Outcome::Damaged;
            // The output path is given only where a text was kept.
            report->Add({job.document.path, kept ? job.output : L"", result.kind, OutcomeName(result.outcome), result.code,
                         result.extraction.bytes, result.extraction.substituted,
                         result.extraction.embedded_passed_over, result.extraction.damaged_at, result.message});
        }
    }
    // These paths never became jobs, so they are added to the failures and, below, to the number
    // of documents.
    for (const PathProblem& problem : gathering.problems) {
        ++counts[Outcome::Failed];
        if (report) report->Add({problem.path, L"", L"", "failed", QM_ERR_FILE_NOT_FOUND, 0, 0, 0, -1, problem.text});
    }
    const int report_failure = report ? report->Close() : 0;
    if (report_failure != 0)
        ReportProblem(*options.report, Say(Msg::CannotWrite, {*options.report, SystemReason(report_failure)}));

    const int stopped_by = StopSignals::Caught();
    const size_t failed = counts[Outcome::Failed] + counts[Outcome::Damaged];
    // With 10 jobs, 3 of them passed over, and 1 problem path this gives 8. Zero means that the
    // paths held nothing to convert.
    const size_t documents = run.jobs().size() - counts[Outcome::PassedOver] + gathering.problems.size();
    if (documents == 0) {
        WriteLine(stderr, L"quillmark: " + Say(Msg::NothingFound));
        return kExitFailed;
    }
    // After a stop the summary appears even under Quiet, since part of the work was not done.
    if (options.verbosity != Verbosity::Quiet || stopped_by != 0) {
        std::wstring summary = Say(Msg::SummaryConverted, {std::to_wstring(counts[Outcome::Converted])}) + L", " +
                               Say(Msg::SummaryNoText, {std::to_wstring(counts[Outcome::NoText])}) + L", " +
                               Say(Msg::SummaryFailed, {std::to_wstring(failed)}) + L", " +
                               Say(Msg::SummarySkipped, {std::to_wstring(counts[Outcome::Skipped])});
        if (skipped_exists > 0) summary += L" (" + Say(Msg::SkippedBecauseExists, {std::to_wstring(skipped_exists)}) + L")";
        if (substituted > 0) summary += L"; " + Say(Msg::SummarySubstituted, {std::to_wstring(substituted)});
        if (embedded > 0) summary += L"; " + Say(Msg::SummaryEmbedded, {std::to_wstring(embedded)});
        WriteLine(stderr, summary);
        if (stopped_by != 0)
            WriteLine(stderr, L"quillmark: " + Say(Msg::Interrupted, {std::to_wstring(counts[Outcome::NotRun])}));
    }
    // Lost output outranks a stop signal, and the signal outranks failed documents. Skipped
    // documents and those without text do not make the command fail, but a report that could not
    // be finished does.
    if (ReportStandardOutputFailure()) return kExitFailed;
    if (stopped_by != 0) return ExitStatusOfSignal(stopped_by);
    return failed > 0 || report_failure != 0 ? kExitFailed : 0;
}

}  // namespace quillmark::cli
