/*
 * Takes one document through a fixed order of steps, each of which can end the job with its reason
 * in the outcome: open the source, ask its kind, check the output's name, extract the text,
 * publish it. Job holds that outcome and the ways to end it. The hooks decide on replacing and
 * stopping, and the sink produces the text. The output's name is looked at before the extraction
 * and again at publishing, since other files can appear in between. RunSources answers whether a
 * file belongs to the run, and identifies the pending paths at the first question.
 */
#include "engine/job/document_job.h"

#include <cassert>
#include <cerrno>
#include <optional>

#include "contracts/result_codes.h"
#include "engine/adding/adding.h"
#include "engine/job/source_file.h"
#include "engine/shared_work.h"

namespace quillmark {

namespace {

class Job {
public:
    Job(const DocumentJob& job, const RunSources& sources) : job_(job), sources_(sources) {}

    JobOutcome& Fail(JobProblem problem, int32_t code, int32_t system_error = 0) {
        assert(problem != JobProblem::None && "a failure always says why");
        outcome.result = JobResult::Failed;
        outcome.problem = problem;
        outcome.code = code;
        outcome.system_error = system_error;
        return outcome;
    }

    // Leaves the code and system error as they are, so a result set after the extraction keeps the
    // code the extraction gave.
    JobOutcome& End(JobResult result, JobProblem problem = JobProblem::None) {
        outcome.result = result;
        outcome.problem = problem;
        return outcome;
    }

    // A document found by a scan that is none is no concern of the run.
    JobOutcome& Refuse(JobProblem problem, int32_t code) {
        return job_.named ? Fail(problem, code) : End(JobResult::PassedOver, problem);
    }

    // Nothing of the run may be replaced by a text: neither this document
    // (a document named *.txt converted beside itself), nor another one or
    // the report. A link at the name is replaced itself, not what it names.
    [[nodiscard]] bool OutputIsSource(const SourceFile& source) const {
        platform::FileId there;
        return platform::IdentifyName(job_.output, there) && (there == source.Id() || sources_.Contains(there));
    }

    JobOutcome outcome;

private:
    const DocumentJob& job_;
    const RunSources& sources_;
};

}  // namespace

// Must come before the first Contains: the pending paths are identified once, and paths given
// later would never be looked at.
void RunSources::AddWhenAsked(std::vector<std::wstring> paths, int threads) {
    pending_ = std::move(paths);
    threads_ = threads;
}

// Concurrent callers wait here until the one identification is done. After that the set is only
// read, so no lock is needed as long as no Add runs alongside.
bool RunSources::Contains(const platform::FileId& id) const {
    std::call_once(identified_, [this] { IdentifyPending(); });
    return ids_.contains({id.volume, id.index});
}

void RunSources::IdentifyPending() const {
    // Each index has its own slot, so the threads need no lock; the set is filled afterwards by
    // the calling thread alone. A path that cannot be identified leaves its slot empty.
    std::vector<std::optional<platform::FileId>> found(pending_.size());
    ShareOut(pending_.size(), threads_, [&](size_t i) {
        platform::FileId id;
        if (platform::IdentifyFile(pending_[i], id)) found[i] = id;
    });
    for (const std::optional<platform::FileId>& id : found)
        if (id) ids_.insert({id->volume, id->index});
    pending_.clear();
}

bool IsDamage(int32_t code) {
    // A text run that cannot be read is most often a document cut short in
    // its text: the text before it is as good as that of any other damage.
    return code == QM_ERR_FORMAT || code == QM_ERR_INVALID_FILE || code == QM_ERR_MAX_LOOP ||
           code == QM_ERR_COMPRESSED_DATA || code == QM_ERR_CANT_READ;
}

bool IsNotADocument(int32_t code) { return code == QM_ERR_CANT_DETECT_FILE || code == QM_ERR_NOT_SUPPORTED; }

JobOutcome RunDocumentJob(Dispatcher& dispatcher, const DocumentJob& job, const JobRules& rules,
                          const RunSources& sources, TextSink& sink, JobHooks& hooks) {
    Job run(job, sources);
    JobOutcome& outcome = run.outcome;
    SourceFile source;
    switch (source.Open(job.source, rules.reader_path_capacity)) {
        case SourceFile::Problem::None: break;
        case SourceFile::Problem::Missing: return run.Fail(JobProblem::NoSuchFile, QM_ERR_FILE_NOT_FOUND);
        case SourceFile::Problem::NotRegular: return run.Refuse(JobProblem::NotRegularFile, QM_ERR_CANT_OPEN);
        case SourceFile::Problem::CannotOpen:
            return run.Fail(JobProblem::CannotRead, QM_ERR_CANT_OPEN, source.ErrorNumber());
        case SourceFile::Problem::PathRefused: return run.Fail(JobProblem::PathRefused, QM_ERR_PATH_TOO_LONG);
    }
    if (rules.first_byte) outcome.first_byte = source.FirstByte();

    FileKindInfo kind{};
    // Cleared before the call and copied right after it, so that the error reported with
    // CannotDetect is neither an older one nor one left by a later call.
    errno = 0;
    int32_t kind_code = dispatcher.GetFileKind(source.ReaderPath().c_str(), kind);
    const int kind_error = errno;
    if (kind_code == 0) {
        kind.kind_name[sizeof kind.kind_name - 1] = '\0';
        outcome.kind_name = kind.kind_name;
        outcome.protection = kind.protection;
        // A kind the dispatcher knows but that is no AppleWorks kind gets a code IsNotADocument
        // accepts. With documents_only it is refused below; without, the job goes on and the code
        // only reaches BeforeExtraction.
        if (!IsAppleWorksKind(outcome.kind_name)) kind_code = QM_ERR_NOT_SUPPORTED;
    }
    if (rules.documents_only) {
        // A file the dispatcher could not look at (no memory, no descriptor
        // left) is a failure of the run, never a file passed over.
        if (IsNotADocument(kind_code)) return run.Refuse(JobProblem::NotADocument, kind_code);
        if (kind_code != 0) return run.Fail(JobProblem::CannotDetect, kind_code, kind_error);
        if (outcome.protection != 0) return run.Fail(JobProblem::Protected, QM_ERR_ENCRYPTED);
    }

    const bool may_exist = hooks.OutputMayExist(job.output);
    // Comes before MayReplace, so that permission to overwrite never covers a source of the run.
    if (may_exist && run.OutputIsSource(source)) return run.Fail(JobProblem::OutputIsSource, QM_ERR_CANT_CREATE);
    platform::FileId there;
    bool replace = false;
    if (may_exist && platform::IdentifyName(job.output, there)) {
        if (!hooks.MayReplace(job.output)) return run.End(JobResult::Skipped, JobProblem::OutputExists);
        // True only when a file was there and the hook agreed to lose it; the first Publish relies
        // on this.
        replace = true;
    }
    // Asked before the folder and the text file are made, so a run already stopping creates
    // neither.
    if (hooks.Stopping()) return run.End(JobResult::NotConverted, JobProblem::Stopped);
    hooks.BeforeExtraction(kind_code, replace);

    int32_t folder_error = 0;
    if (!hooks.PrepareFolder(job.output, folder_error))
        return run.Fail(JobProblem::CannotMakeFolder, QM_ERR_CANT_CREATE, folder_error);
    TextFile output;
    if (!output.Create(job.output, sink.NeedsName()))
        return run.Fail(JobProblem::CannotCreate, QM_ERR_CANT_CREATE, output.system_error());
    const Extraction extraction = sink.Extract(source.ReaderPath(), source.Size(), output);
    outcome.code = extraction.code;
    outcome.substituted = extraction.substituted;
    outcome.embedded_passed_over = extraction.embedded_passed_over;
    outcome.damaged_at = extraction.damaged_at;
    // A sink also fails when the run stops, so stopping is tested first; otherwise a stop would be
    // reported as a write error.
    if (extraction.sink_failed && hooks.Stopping()) return run.End(JobResult::NotConverted, JobProblem::Stopped);
    if (extraction.sink_failed)
        return run.Fail(JobProblem::CannotWrite, extraction.code != 0 ? extraction.code : QM_ERR_CANT_WRITE,
                        extraction.system_error);
    // A blank document gives its paragraph ends alone.
    if (extraction.code == QM_ERR_NO_TEXT || (extraction.code == 0 && !extraction.has_text)) {
        // An extraction that succeeded with nothing but line ends gets the same code as one that
        // reported no text, so callers see one case.
        outcome.code = QM_ERR_NO_TEXT;
        return run.End(JobResult::NoText);
    }
    // With salvage on, QM_ERR_FORMAT after 1200 bytes keeps those bytes; the same code after 0
    // bytes is a plain extraction failure.
    const bool salvaged = IsDamage(extraction.code) && rules.salvage && extraction.bytes > 0;
    if (extraction.code != 0 && !salvaged)
        return run.Fail(JobProblem::Extraction, extraction.code, extraction.system_error);
    // Tested for salvaged texts too: a single substituted character is enough to fail the job.
    if (rules.strict_encoding && extraction.substituted > 0)
        return run.Fail(JobProblem::StrictEncoding, QM_ERR_LANGUAGE_NOT_SUPPORTED);
    if (hooks.Stopping()) return run.End(JobResult::NotConverted, JobProblem::Stopped);

    assert((extraction.code == 0 || salvaged) && "only a whole text, or one kept on purpose, is published");
    // A partial text never replaces a file: that one may be complete.
    TextFile::Published published = output.Publish(replace && !salvaged);
    // The name can be taken although no replacement was planned: the file is new, or
    // OutputMayExist said there was none. A salvaged text skips this block, as it may not replace
    // anything.
    if (published == TextFile::Published::NameTaken && !salvaged) {
        // A file took the name while the text was written.
        if (replace || !hooks.MayReplace(job.output)) return run.End(JobResult::Skipped, JobProblem::OutputExists);
        // Repeated because the earlier check was skipped or saw no file at this name; the one
        // there now may be a source.
        if (run.OutputIsSource(source)) return run.Fail(JobProblem::OutputIsSource, QM_ERR_CANT_CREATE);
        published = output.Publish(true);
    }
    // A salvaged text that finds its name taken still counts as Damaged, but without an output
    // path, since its text was not kept.
    if (published == TextFile::Published::NameTaken)
        return run.End(salvaged ? JobResult::Damaged : JobResult::Skipped, JobProblem::OutputExists);
    if (published == TextFile::Published::Failed)
        return run.Fail(JobProblem::CannotWrite, QM_ERR_CANT_WRITE, output.system_error());
    // Set only after a successful Publish, so a path in the outcome means the text is there.
    outcome.output_path = job.output;
    outcome.bytes = extraction.bytes;
    return salvaged ? run.End(JobResult::Damaged, JobProblem::Extraction) : run.End(JobResult::Converted);
}

}  // namespace quillmark
