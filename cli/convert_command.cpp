// quillmark convert: every document into its own text file, several at once,
// and a summary that says what became of each.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <new>
#include <system_error>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cli/commands.h"
#include "cli/convert_plan.h"
#include "cli/console.h"
#include "cli/documents.h"
#include "cli/files.h"
#include "cli/extraction.h"
#include "cli/progress.h"
#include "engine/job/report_file.h"
#include "cli/stop_signals.h"
#include "cli/texts.h"
#include "contracts/result_codes.h"
#include "engine/clock.h"
#include "engine/job/document_job.h"
#include "engine/job/report_row.h"
#include "engine/job/text_file.h"
#include "engine/platform/file_system.h"
#include "engine/platform/processors.h"
#include "engine/job/output_names.h"
#include "engine/runner/output_path.h"

namespace quillmark::cli {

namespace {

// Scans back from the end to the index just past the last separator: "a/b/c.doc" gives 4, a bare
// "c.doc" gives 0. A path that ends in a separator gives its full length, so its name part is
// empty.
size_t NameStart(const std::wstring& path) {
    size_t start = path.size();
    while (start > 0 && !platform::IsPathSeparator(path[start - 1])) --start;
    return start;
}

// The part after the last separator, or the whole path when it has none.
std::wstring NameOf(const std::wstring& path) { return path.substr(NameStart(path)); }

// The folder part of a path, with its separator.
std::wstring FolderOf(const std::wstring& path) {
    const size_t start = NameStart(path);
    // A bare name lies in the current folder, and "." with a separator says so. The result is
    // therefore never empty and always ends in a separator: callers append a name to it directly,
    // and OutcomeMessage cuts its last character.
    return start > 0 ? path.substr(0, start) : std::wstring(L".") + platform::kPathSeparator;
}

// The key under which two names count as one file: lower case on Windows, where names usually
// ignore case, unchanged elsewhere. It serves both whole paths (the taken outputs) and bare names
// (a folder's listing), and both sides of a comparison must pass through it, or a clash that
// differs only in case goes unseen.
std::wstring NameKey(std::wstring path) {
#if defined(_WIN32)
    std::transform(path.begin(), path.end(), path.begin(), [](wchar_t c) { return std::towlower(c); });
#endif
    return path;
}

}  // namespace

// Options, clock and listing are kept by reference and must outlive the planner. Without an output
// folder top_ stays empty, and Plan then does not use it.
OutputPlanner::OutputPlanner(const Options& options, Clock& clock, const FolderFileNames& listed)
    : options_(options),
      clock_(clock),
      listed_(listed),
      top_(options.output_folder ? platform::WithTrailingSeparator(*options.output_folder) : L"") {}

// Builds the output from a folder and a text name, then claims it in taken_. With the output
// folder "out", a document "src/a/x.doc" whose relative folder is "a/" goes to "out/a/"; without
// one, its text goes to "src/a/". The order of the calls matters, because the first job to claim
// an output keeps it.
void OutputPlanner::Plan(PlannedText& job) {
    const FoundDocument& document = job.document;
    const std::wstring source_folder = FolderOf(document.path);
    const std::wstring folder = options_.output_folder ? top_ + document.relative_folder : source_folder;
    const std::wstring name = NameOf(document.path);
    std::wstring text_name;
    // The time is read anew for each document, and a name with a time needs no look at the source
    // folder's other files.
    if (options_.add_time) {
        text_name = TimeSuffixedName(name, clock_.LocalNow());
    } else {
        // The stems are kept by source folder, not output folder, and built at the folder's first
        // document. A folder is thus listed at most once by this planner, and not at all when the
        // scan has already supplied its names.
        auto stems = folders_.find(source_folder);
        if (stems == folders_.end()) {
            const auto names = listed_.find(source_folder);
            stems = folders_
                        .emplace(source_folder,
                                 FolderStems(names != listed_.end() ? names->second : FileNamesIn(source_folder)))
                        .first;
        }
        text_name = stems->second.TextNameFor(name);
    }
    job.output = folder + text_name;
    // emplace leaves an existing entry alone, so a second and a third document with the same
    // output are both told of the first one. The map holds a pointer to the path inside the job,
    // not a copy, which is why planned jobs must not move.
    const auto [first, fresh] = taken_.emplace(NameKey(job.output), &document.path);
    job.clash = fresh ? L"" : *first->second;
}

std::vector<PlannedText> PlanOutputs(std::vector<FoundDocument> documents, const Options& options, Clock& clock,
                                     const FolderFileNames& listed) {
    // Made at its full size before planning, because the planner keeps pointers into the elements
    // and a growing vector would move them.
    std::vector<PlannedText> jobs(documents.size());
    OutputPlanner planner(options, clock, listed);
    for (size_t i = 0; i < documents.size(); ++i) {
        // The document goes to its final place first, so that the address Plan records stays good.
        jobs[i].document = std::move(documents[i]);
        planner.Plan(jobs[i]);
    }
    return jobs;
}

// The map's lock covers just the lookup and the insertion. The reference stays valid after it is
// released, because entries are never removed and each Folder is a heap object of its own; the
// caller then takes that folder's own lock.
OutputFolders::Folder& OutputFolders::Of(const std::wstring& folder) {
    std::lock_guard guard(lock_);
    std::unique_ptr<Folder>& found = folders_[folder];
    if (!found) found = std::make_unique<Folder>();
    return *found;
}

// The first caller for a folder does the work under the folder's lock, while others for the same
// folder wait and then find it made. A failure leaves made false, so the next document tries again
// and gets an error of its own. system_error is written only on failure.
bool OutputFolders::Prepare(const std::wstring& output, int32_t& system_error) {
    const std::wstring path = FolderOf(output);
    Folder& folder = Of(path);
    std::lock_guard guard(folder.lock);
    if (folder.made) return true;
    int error_number = 0;
    if (!platform::MakeFolders(path, error_number)) {
        system_error = error_number;
        return false;
    }
    // The flag starts true and turns false only when HadName has listed the folder and seen no
    // temporary name, which saves a second look. The removal comes before made is set and under
    // the lock, so no other caller gets past Prepare for this folder while old temporaries are
    // being deleted.
    if (folder.may_hold_temporaries) RemoveStaleTemporaries(path);
    folder.made = true;
    return true;
}

// Answers from a listing taken at the first question about the folder. Files that appear later,
// the run's own texts among them, are not in it, so false does not prove that the name is free
// now.
bool OutputFolders::HadName(const std::wstring& output) {
    const std::wstring path = FolderOf(output);
    Folder& folder = Of(path);
    std::lock_guard guard(folder.lock);
    if (!folder.listed) {
        std::vector<platform::FolderItem> items;
        // A folder that is not there yet holds nothing.
        (void)platform::ListFolder(path, items);
        // Cleared before the scan and set again by a single temporary name, so that Prepare cleans
        // only a folder that showed one.
        folder.may_hold_temporaries = false;
        for (const platform::FolderItem& item : items) {
            folder.names.insert(NameKey(item.name));
            if (IsTemporaryTextName(item.name)) folder.may_hold_temporaries = true;
        }
        folder.listed = true;
    }
    return folder.names.contains(NameKey(NameOf(output)));
}

// Turns a planned job into an outcome and its wording. A clash returns early with its own message,
// because no JobProblem stands for it and OutcomeMessage could not word it; the document job is
// then never run.
Told ConvertPlanned(Dispatcher& dispatcher, const PlannedText& job, const JobRules& rules, const RunSources& sources,
                    TextSink& sink, JobHooks& hooks, const std::wstring& encoding) {
    Told told;
    if (!job.clash.empty()) {
        told.outcome.result = JobResult::Failed;
        told.outcome.code = QM_ERR_CANT_CREATE;
        told.message = Say(text::kCliSameTextName, {job.output, job.clash});
        return told;
    }
    try {
        told.outcome = RunDocumentJob(dispatcher, {job.document.path, job.output, job.document.named}, rules, sources,
                                      sink, hooks);
    } catch (const std::bad_alloc&) {
        // Running out of memory fails this document and lets the run go on; an exception that left
        // a worker's thread function would end the whole process. CannotRead with ENOMEM makes
        // OutcomeMessage give the system's own reason.
        told.outcome = {};
        told.outcome.result = JobResult::Failed;
        told.outcome.problem = JobProblem::CannotRead;
        told.outcome.code = QM_ERR_NO_MEMORY;
        told.outcome.system_error = ENOMEM;
    }
    const JobOutcome& outcome = told.outcome;
    // An empty kind name means that no kind is known, and the report's kind then stays empty too.
    if (!outcome.kind_name.empty()) told.kind = KindInWords(outcome.kind_name, outcome.first_byte);
    told.message = OutcomeMessage(job.output, outcome, encoding);
    return told;
}

// The problem picks the wording, and the result only refines it. A converted document and a
// stopped one have an empty message; whether a message is shown at all is decided by the caller,
// as in Tell.
std::wstring OutcomeMessage(const std::wstring& output, const JobOutcome& outcome, const std::wstring& encoding) {
    switch (outcome.problem) {
        case JobProblem::None:
            return outcome.result == JobResult::NoText ? Say(text::kCliNoTextOfKind, {KindWord(outcome.kind_name)})
                                                       : L"";
        case JobProblem::NoSuchFile: return Say(text::kCliNoSuchFile);
        case JobProblem::NotRegularFile: return Say(text::kCliNotRegularFile);
        case JobProblem::CannotRead: return Say(text::kCliCannotRead, {SystemReason(outcome.system_error)});
        case JobProblem::PathRefused: return Say(text::kCliPathRefused);
        case JobProblem::NotADocument: return FailureText(outcome.code);
        case JobProblem::CannotDetect:
            // A system error here means that the file could not be read while its kind was sought.
            // With 0 the result code holds the reason.
            return outcome.system_error != 0 ? Say(text::kCliCannotRead, {SystemReason(outcome.system_error)})
                                             : FailureText(outcome.code);
        case JobProblem::Protected: return Say(text::kCliProtected);
        case JobProblem::OutputIsSource: return Say(text::kCliOutputIsSource);
        case JobProblem::OutputExists: return Say(text::kCliOutputExists, {output});
        case JobProblem::CannotMakeFolder: {
            const std::wstring folder = FolderOf(output);
            // Drops the final separator for display, so "out/a/" is shown as "out/a". FolderOf
            // never returns an empty string, so the subtraction cannot wrap.
            return Say(text::kCliCannotMakeFolder,
                       {folder.substr(0, folder.size() - 1), SystemReason(outcome.system_error)});
        }
        case JobProblem::CannotCreate:
        case JobProblem::CannotWrite: return Say(text::kCliCannotWrite, {output, SystemReason(outcome.system_error)});
        case JobProblem::Extraction:
            // A damaged document has a message of its own, with the place of the damage when it is
            // known; a negative damaged_at means that it is not. Other extraction failures are
            // worded from their code.
            if (outcome.result == JobResult::Damaged)
                return outcome.damaged_at >= 0 ? Say(text::kCliDamagedAtKept, {std::to_wstring(outcome.damaged_at)})
                                               : Say(text::kCliDamagedKept);
            return FailureText(outcome.code, outcome.damaged_at, outcome.system_error);
        case JobProblem::StrictEncoding:
            return Say(text::kCliStrictEncoding, {std::to_wstring(outcome.substituted), encoding});
        case JobProblem::Stopped: return L"";
    }
    return L"";
}

namespace {

// Holds what the planning thread and the workers share, and answers the document job's questions
// as its hooks. jobs_ and results_ get their size in the constructor and are never resized, so
// workers can use separate elements without a lock. A job may be read by a worker once planned_
// has passed its index, and results_ by the caller once Run has returned.
class ConvertRun final : public JobHooks {
public:
    // Members are initialised in the order of their declaration, so jobs_ must stay declared
    // before results_ and progress_, which take their size from it; the documents are moved in
    // only in the body, after their count was read. Without an overwrite option the run asks only
    // when standard input and standard error are both terminals, since otherwise nobody could see
    // or answer the question, and existing files are then kept.
    ConvertRun(const Options& options, Dispatcher& dispatcher, const TextRequest& request, std::wstring encoding,
               std::vector<FoundDocument> documents, OutputPlanner& planner, const RunSources& sources,
               ReportFile* report)
        : options_(options),
          dispatcher_(dispatcher),
          encoding_(std::move(encoding)),
          jobs_(documents.size()),
          planner_(planner),
          results_(jobs_.size()),
          sources_(sources),
          report_(report),
          sink_(dispatcher, request, StopSignals::Caught()),
          progress_(jobs_.size(), options.verbosity != Verbosity::Quiet && (options.progress || IsTerminal(stderr)),
                    IsTerminal(stderr)),
          overwrite_(options.overwrite.value_or(IsTerminal(stdin) && IsTerminal(stderr) ? OverwriteMode::Ask
                                                                                        : OverwriteMode::No)) {
        rules_.salvage = options.salvage;
        rules_.strict_encoding = options.strict_encoding;
        rules_.reader_path_capacity = kReaderPathCapacity;
        rules_.first_byte = report_ != nullptr;  // the report names the version with the kind
        for (size_t i = 0; i < documents.size(); ++i) jobs_[i].document = std::move(documents[i]);
    }

    // The workers start on the first documents while this thread names the
    // texts of the later ones, then joins them. Each worker is started as
    // soon as a first share of texts is named, not after all of them are.
    void Run(int worker_count) {
        const std::vector<size_t> batches = Batches(worker_count);
        std::atomic<size_t> next{0};
        std::vector<char> done(jobs_.size(), 0);  // one byte each: workers write their own
        auto work = [&] {
            // next hands each batch to exactly one worker. With starts {0, 16, 20}, claims 0 and 1
            // take jobs 0 to 15 and 16 to 19, and claim 2 fails the bound, which ends the worker.
            // An empty run has the one entry {0}, so even the first claim fails.
            for (size_t batch; !Stopping() && (batch = next++) + 1 < batches.size();) {
                for (size_t i = batches[batch]; i < batches[batch + 1] && !Stopping(); ++i) {
                    // False means that the run was stopped before this job was named. Later jobs
                    // are not named either, so the worker ends rather than trying another batch.
                    if (!WaitUntilPlanned(i)) return;
                    results_[i] = Convert(jobs_[i]);
                    Tell(jobs_[i], results_[i]);
                    // Set after Tell, also for a document passed over, so that the loop at the end
                    // of Run adds rows only for documents that no worker finished, and none twice.
                    done[i] = 1;
                }
            }
        };
        std::vector<std::thread> workers;
        // One less than the useful number, because this thread works too: 8 asked for and 3 jobs
        // give 2 extra threads, and an empty run gives none.
        const size_t wanted =
            static_cast<size_t>(std::max(std::min(worker_count, static_cast<int>(jobs_.size())), 1)) - 1;
        bool starting = wanted > 0;
        // Starts at most one worker per call and does nothing once enough are running, a start has
        // failed or a signal has come.
        auto start_worker = [&] {
            if (!starting || Stopping()) return;
            try {
                workers.emplace_back(work);
                starting = workers.size() < wanted;
            } catch (const std::system_error& error) {
                // Fewer workers do the same work, only slower.
                progress_.Interrupt([&] {
                    // The count in the message adds 1 for this thread, which converts as well.
                    WriteLine(stderr,
                              L"quillmark: " + Say(text::kCliWorkerNotStarted, {SystemReason(error.code().value()),
                                                                                std::to_wstring(workers.size() + 1)}));
                });
                starting = false;
            }
        };
        // Each hand-over starts one worker, which may be too few: 32 jobs make 2 hand-overs, while
        // 8 workers need 7 extra threads. The loop after it starts the rest.
        PlanAll(start_worker);
        while (starting && !Stopping()) start_worker();
        work();
        // The workers use locals of this function by reference, so they must end before it
        // returns. The join also makes their writes to done and results_ visible to the loop
        // below.
        for (std::thread& worker : workers) worker.join();
        progress_.Finish();
        // The documents a signal kept from their turn.
        if (report_ != nullptr)
            for (size_t i = 0; i < jobs_.size(); ++i)
                if (done[i] == 0) report_->Add(ReportRow(jobs_[i].document.path, results_[i].outcome, L"", L""));
    }

    const std::vector<PlannedText>& jobs() const { return jobs_; }
    const std::vector<Told>& results() const { return results_; }

    // The user is asked only in Ask mode; with a time in the names, or with Yes, the answer is yes
    // at once.
    bool MayReplace(const std::wstring& output) override {
        return options_.add_time || overwrite_ == OverwriteMode::Yes ||
               (overwrite_ == OverwriteMode::Ask && AskToReplace(output));
    }

    bool OutputMayExist(const std::wstring& output) override { return folders_.HadName(output); }

    bool Stopping() override { return StopSignals::Caught() != 0; }

    bool PrepareFolder(const std::wstring& output, int32_t& system_error) override {
        return folders_.Prepare(output, system_error);
    }

private:
    // Where each batch of jobs starts, and the end: a worker takes a batch of
    // documents whose texts go into one folder, so that on a tree each works
    // in a folder of its own (a folder takes one new file at a time, and the
    // first document in it makes it) rather than all of them in the same one.
    // Batches shorten towards the end of the run, down to single documents,
    // so that the workers run out of work together: a worker still on a
    // batch of large documents when the others are done is the run's tail.
    std::vector<size_t> Batches(int worker_count) const {
        constexpr size_t kLongestBatch = 16;
        // Four shares per worker, so that a batch takes about a quarter of one worker's part of
        // what is left. With 4 workers there are 16 shares: a batch that starts with 1000 jobs
        // left is capped at 16, one with 160 left may hold 10, and one with 31 or fewer left holds
        // a single job.
        const size_t shares = static_cast<size_t>(std::max(worker_count, 1)) * 4;
        std::vector<size_t> starts;
        // A text's folder follows from its document's (not yet its name).
        auto same_folder = [](const FoundDocument& a, const FoundDocument& b) {
            // Both must agree, because with an output folder the text's folder follows from
            // relative_folder, and without one from the folder in the path. The views compare the
            // folder parts without copying them.
            return a.relative_folder == b.relative_folder && std::wstring_view(a.path.data(), NameStart(a.path)) ==
                                                                 std::wstring_view(b.path.data(), NameStart(b.path));
        };
        for (size_t i = 0; i < jobs_.size(); ++i) {
            if (starts.empty()) {
                starts.push_back(i);
                continue;
            }
            const size_t longest = std::clamp<size_t>((jobs_.size() - starts.back()) / shares, 1, kLongestBatch);
            // A batch ends at a change of folder even when it is short, or when it has reached its
            // length.
            if (!same_folder(jobs_[i].document, jobs_[i - 1].document) || i - starts.back() >= longest)
                starts.push_back(i);
        }
        // The closing entry lets batch b be read as starts[b] up to starts[b + 1], the last batch
        // included.
        starts.push_back(jobs_.size());
        return starts;
    }

    // Names the texts in the run's order and hands them to the workers a few
    // at a time, calling after_handing after each hand-over; a signal ends
    // the naming with the run.
    template <typename AfterHanding>
    void PlanAll(AfterHanding after_handing) {
        constexpr size_t kHandedTogether = 16;
        size_t planned = 0;
        while (planned < jobs_.size() && !Stopping()) {
            planner_.Plan(jobs_[planned++]);
            // Hands over only full groups and the remainder: 40 jobs are handed over at 16, 32 and
            // 40.
            if (planned % kHandedTogether != 0 && planned < jobs_.size()) continue;
            {
                // The lock is needed although planned_ is atomic: without it, a worker that had
                // just found its job unnamed could miss the notification and go to sleep after it.
                // The release store pairs with the acquire load in WaitUntilPlanned, so that a
                // worker that sees the count also sees the output and clash of those jobs.
                std::lock_guard guard(plan_lock_);
                planned_.store(planned, std::memory_order_release);
            }
            plan_moved_.notify_all();
            after_handing();
        }
        {
            std::lock_guard guard(plan_lock_);
            // Set when a signal cut the naming short as well, so that workers waiting for jobs
            // that will never be named wake up and leave.
            planning_over_ = true;
        }
        plan_moved_.notify_all();
    }

    // False when the run stopped before the job was named.
    bool WaitUntilPlanned(size_t job) {
        // The usual case, without the lock: the job is already named.
        if (planned_.load(std::memory_order_acquire) > job) return true;
        std::unique_lock lock(plan_lock_);
        // Relaxed loads are enough here, since the lock that PlanAll holds for its store already
        // orders the job's fields before the count.
        plan_moved_.wait(lock, [&] { return planned_.load(std::memory_order_relaxed) > job || planning_over_; });
        // Looked at again because the wait also ends when planning is over, and the job may or may
        // not have been named by then.
        return planned_.load(std::memory_order_relaxed) > job;
    }

    Told Convert(const PlannedText& job) {
        return ConvertPlanned(dispatcher_, job, rules_, sources_, sink_, *this, encoding_);
    }

    // The question holds the progress lock, so the other workers stop after
    // the document they are on until it is answered.
    bool AskToReplace(const std::wstring& output) {
        return progress_.Interrupt([&] {
            Write(stderr, Escaped(Say(text::kCliReplaceQuestion, {output})) + L" [y/N] ");
            std::fflush(stderr);
            std::wstring answer;
            // The end of input counts as no, as does any answer but "y" or "yes" in either case,
            // an empty line included, so a file is replaced only on a clear yes.
            if (!ReadLine(answer)) return false;
            std::transform(answer.begin(), answer.end(), answer.begin(), [](wchar_t c) { return std::towlower(c); });
            return answer == L"y" || answer == L"yes";
        });
    }

    // What the user hears of one document as soon as it is done, and its
    // row of the report.
    void Tell(const PlannedText& job, const Told& told) {
        const JobOutcome& outcome = told.outcome;
        // A document passed over only moves the progress on: it gets no message and no row in the
        // report.
        if (outcome.result == JobResult::PassedOver) return progress_.PassedOver();
        // A document the user named is shown by its path as given, one found in a folder by its
        // place below that folder.
        const std::wstring shown =
            job.document.named ? job.document.path : job.document.relative_folder + NameOf(job.document.path);
        std::vector<std::wstring> notes;
        const bool quiet = options_.verbosity == Verbosity::Quiet;
        const bool verbose = options_.verbosity == Verbosity::Verbose;
        const JobResult result = outcome.result;
        // Failures and damage are told even in a quiet run, a document without text unless quiet,
        // and a skipped one only when verbose.
        if (result == JobResult::Failed || result == JobResult::Damaged) notes.push_back(told.message);
        if (result == JobResult::NoText && !quiet) notes.push_back(told.message);
        if (result == JobResult::Skipped && verbose) notes.push_back(told.message);
        // Not said of a failed document, whose own message already tells why it failed.
        if (outcome.substituted > 0 && !quiet && result != JobResult::Failed)
            notes.push_back(Say(text::kCliSubstituted, {std::to_wstring(outcome.substituted), encoding_}));
        if (outcome.embedded_passed_over > 0 && !quiet)
            notes.push_back(Say(text::kCliEmbeddedPassedOver, {std::to_wstring(outcome.embedded_passed_over)}));
        progress_.Done(shown, [&] {
            for (const std::wstring& note : notes) ReportProblem(job.document.path, note);
            if (verbose && !outcome.output_path.empty())
                WriteLine(stdout, Escaped(job.document.path + L" -> " + job.output));
            if (report_ != nullptr) report_->Add(ReportRow(job.document.path, outcome, told.kind, told.message));
        });
    }

    const Options& options_;
    Dispatcher& dispatcher_;
    std::wstring encoding_;
    std::vector<PlannedText> jobs_;  // each named by PlanAll before a worker takes it
    OutputPlanner& planner_;
    std::mutex plan_lock_;
    std::condition_variable plan_moved_;
    // How many jobs, counted from the first, are named: job i is ready once this is above i. Only
    // PlanAll changes it, holding plan_lock_.
    std::atomic<size_t> planned_{0};
    // Read and written under plan_lock_ only.
    bool planning_over_ = false;
    // Matches jobs_ index by index; the element of a document that never had its turn keeps its
    // initial value.
    std::vector<Told> results_;
    const RunSources& sources_;
    ReportFile* report_;
    JobRules rules_;
    StreamExport sink_;
    Progress progress_;
    OverwriteMode overwrite_;
    OutputFolders folders_;
};

// 0 when the report is open; else the exit status, its reason said.
int OpenReport(ReportFile& report, const std::wstring& path, const RunSources& sources) {
    // A path that names a source, or a file that is not a report, is the user's mistake and ends
    // with the usage status. A failure of the system leaves the switch and ends with the failure
    // status and the system's reason.
    switch (report.Open(path, sources)) {
        case ReportFile::Opened::Yes: return 0;
        case ReportFile::Opened::IsASource: ReportProblem(path, Say(text::kCliReportIsSource)); return kExitUsage;
        case ReportFile::Opened::NotAReport: ReportProblem(path, Say(text::kCliNotAReport)); return kExitUsage;
        case ReportFile::Opened::Failed: break;
    }
    ReportProblem(path, Say(text::kCliCannotWrite, {path, SystemReason(report.ErrorNumber())}));
    return kExitFailed;
}

// Zero or less means no number was chosen, and the usable processors decide.
int JobCount(const Options& options) { return options.jobs > 0 ? options.jobs : platform::UsableProcessors(); }

}  // namespace

// Gathers the documents, guards them and the report against being overwritten, runs the
// conversion, and then derives the summary and exit status from the results. Wrong options and a
// refused report return before any text is written.
int RunConvert(const Options& options, Dispatcher& dispatcher) {
    const auto encoding = EncodingOfOptions(options);
    if (!encoding) return kExitUsage;
    // The base matters only for folders mirrored under an output folder, so it is passed only with
    // one; an output folder without a base passes an empty string, not an absent value.
    DocumentGathering gathering(
        options.recursive, options.follow_links,
        options.output_folder ? std::optional<std::wstring>(options.base.value_or(L"")) : std::nullopt,
        JobCount(options));
    for (const std::wstring& path : options.paths) gathering.AddPath(path);
    if (options.files_from) {
        const bool from_input = *options.files_from == L"-";
        std::FILE* list = from_input ? stdin : platform::OpenStream(*options.files_from, "rb");
        const bool read = gathering.AddList(list, options.null_separated);
        // Standard input is not this function's to close, and a list that could not be opened has
        // no stream.
        if (list != nullptr && !from_input) std::fclose(list);
        if (!read) {
            ReportProblem(*options.files_from, Say(text::kCliCannotRead, {SystemReason(errno)}));
            return kExitFailed;
        }
    }
    if (options.output_folder == L"-") {
        // A path with a problem counts as well: one bad path is still one document, while a good
        // and a bad one together are too many for a single output.
        if (gathering.documents.size() + gathering.problems.size() != 1) {
            WriteLine(stderr, L"quillmark: convert -o - writes the text of one document to standard output");
            return kExitUsage;
        }
        Options cat = options;
        // A path with a problem is handed on too, so that RunCat gives the verdict on it.
        cat.paths = {gathering.problems.empty() ? gathering.documents[0].path : gathering.problems[0].path};
        if (!options.report) return RunCat(cat, dispatcher);
        RunSources sources;
        platform::FileId id;
        // The document's identity is added before the report is opened, so that a report path
        // leading to the same file is refused.
        if (platform::IdentifyFile(cat.paths[0], id)) sources.Add(id);
        ReportFile report;
        if (const int refused = OpenReport(report, *options.report, sources); refused != 0) return refused;
        const int status = RunCat(cat, dispatcher, &report);
        // A report that could not be written out fails the command, whatever status RunCat gave.
        if (const int failure = report.Close(); failure != 0) {
            ReportProblem(*options.report, Say(text::kCliCannotWrite, {*options.report, SystemReason(failure)}));
            return kExitFailed;
        }
        return status;
    }
    // No text of the run replaces one of its documents or its report.
    RunSources sources;
    // The paths are copied here because the documents themselves are moved into the run further
    // down.
    std::vector<std::wstring> document_paths;
    document_paths.reserve(gathering.documents.size());
    for (const FoundDocument& document : gathering.documents) document_paths.push_back(document.path);
    sources.AddWhenAsked(std::move(document_paths), JobCount(options));
    std::optional<ReportFile> report;
    if (options.report) {
        report.emplace();
        if (const int refused = OpenReport(*report, *options.report, sources); refused != 0) return refused;
        // Added only once the report is open and has an identity; from then on no text of the run
        // can replace it.
        sources.Add(report->Id());
    }
    // Told before the run starts; their report rows follow after it.
    for (const PathProblem& problem : gathering.problems) ReportProblem(problem.path, problem.text);

    SystemClock clock;
    const TextRequest request = MakeTextRequest(options, *encoding);
    OutputPlanner planner(options, clock, gathering.file_names);
    // Only the documents are moved out of gathering. Its file_names stay in use by the planner,
    // and the run keeps references to the planner, the sources and the report, so all of these
    // must outlive it.
    ConvertRun run(options, dispatcher, request, encoding->name, std::move(gathering.documents), planner, sources,
                   report ? &*report : nullptr);
    {
        // Signals are caught for the length of the run only; the signal that came is still read
        // after this object is gone.
        const StopSignals signals;
        run.Run(JobCount(options));
    }

    std::map<JobResult, size_t> counts;
    uint64_t substituted = 0;
    int embedded = 0;
    for (const Told& told : run.results()) {
        ++counts[told.outcome.result];
        substituted += told.outcome.substituted;
        embedded += told.outcome.embedded_passed_over;
    }
    // Paths that never became jobs count as failed, so that the summary and the exit status
    // include them.
    counts[JobResult::Failed] += gathering.problems.size();
    for (const PathProblem& problem : gathering.problems) {
        if (!report) break;
        JobOutcome outcome;
        outcome.result = JobResult::Failed;
        outcome.code = QM_ERR_FILE_NOT_FOUND;
        report->Add(ReportRow(problem.path, outcome, L"", problem.text));
    }
    // Closed after the last row, since rows may fail to reach the disk as late as this. A failure
    // here makes the exit status a failure even when every text was written.
    const int report_failure = report ? report->Close() : 0;
    if (report_failure != 0)
        ReportProblem(*options.report, Say(text::kCliCannotWrite, {*options.report, SystemReason(report_failure)}));

    const int stopped_by = StopSignals::Caught();
    const size_t failed = counts[JobResult::Failed] + counts[JobResult::Damaged];
    const size_t skipped = counts[JobResult::Skipped];
    // Files passed over do not count as documents, paths with problems do: 10 jobs, 3 of them
    // passed over, and 1 problem make 8. When nothing is left the command fails rather than
    // reporting an empty success.
    const size_t documents = run.jobs().size() - counts[JobResult::PassedOver] + gathering.problems.size();
    if (documents == 0) {
        WriteLine(stderr, L"quillmark: " + Say(text::kCliNothingFound));
        return kExitFailed;
    }
    // An interrupted run gives its summary even when quiet, so that the user learns how far it
    // got.
    if (options.verbosity != Verbosity::Quiet || stopped_by != 0) {
        std::wstring summary = Say(text::kCliSummaryConverted, {std::to_wstring(counts[JobResult::Converted])}) +
                               L", " + Say(text::kCliSummaryNoText, {std::to_wstring(counts[JobResult::NoText])}) +
                               L", " + Say(text::kCliSummaryFailed, {std::to_wstring(failed)}) + L", " +
                               Say(text::kCliSummarySkipped, {std::to_wstring(skipped)});
        if (skipped > 0) summary += L" (" + Say(text::kCliSkippedBecauseExists, {std::to_wstring(skipped)}) + L")";
        if (substituted > 0) summary += L"; " + Say(text::kCliSummarySubstituted, {std::to_wstring(substituted)});
        if (embedded > 0) summary += L"; " + Say(text::kCliSummaryEmbedded, {std::to_wstring(embedded)});
        WriteLine(stderr, summary);
        if (stopped_by != 0)
            WriteLine(stderr,
                      L"quillmark: " + Say(text::kCliInterrupted, {std::to_wstring(counts[JobResult::NotConverted])}));
    }
    // The order sets the precedence: lost standard output first, then the signal, then failed
    // documents or a failed report. Skipped documents and those without text do not by themselves
    // make the status a failure.
    if (ReportStandardOutputFailure()) return kExitFailed;
    if (stopped_by != 0) return ExitStatusOfSignal(stopped_by);
    return failed > 0 || report_failure != 0 ? kExitFailed : 0;
}

}  // namespace quillmark::cli
