// The parts of a convert run that a run spread over other processes (the
// Python module's cluster runs) does alike: the text file each document gets,
// and what becomes of one document, worded as the command line words it.
#ifndef QM_CLI_CONVERT_PLAN_H
#define QM_CLI_CONVERT_PLAN_H

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cli/documents.h"
#include "cli/options.h"
#include "engine/clock.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/job/document_job.h"
#include "engine/job/output_names.h"

namespace quillmark::cli {

struct PlannedText {
    FoundDocument document;
    std::wstring output;
    std::wstring clash;  // the earlier document of the run with this output, which keeps it
};

// Each document's text file: beside it, or under -o with the folders below
// a folder named mirrored (and those of a listed path kept). The name comes
// from the document's path and its folder's listing alone, so that every
// shard and rerun of a list chooses alike; where two documents of the run
// would still share a text file, the later one is refused, naming the other.
// The folders a scan listed are not listed again.
[[nodiscard]] std::vector<PlannedText> PlanOutputs(std::vector<FoundDocument> documents, const Options& options,
                                                   Clock& clock, const FolderFileNames& listed = {});

// The same naming one document at a time, in the run's order, so that a run
// can convert its first documents while the later ones are named.
class OutputPlanner {
public:
    OutputPlanner(const Options& options, Clock& clock, const FolderFileNames& listed);
    // Sets the job's output, and its clash with a job planned before it;
    // those jobs must stay where they are meanwhile.
    void Plan(PlannedText& job);

private:
    const Options& options_;
    Clock& clock_;
    const FolderFileNames& listed_;
    std::wstring top_;
    std::unordered_map<std::wstring, FolderStems> folders_;
    std::unordered_map<std::wstring, const std::wstring*> taken_;  // by each text: the document that has it
};

// The output folders of a run: each is made once, by the first document that
// needs it, and rid of the temporary texts that killed runs of this host
// left; each is listed once for the names it held. Every folder has a lock of
// its own, so that workers on the folders of a tree never wait for another
// folder to be made or listed.
class OutputFolders {
public:
    // The folder of the output is there: false, with the system's error, when
    // it cannot be made.
    [[nodiscard]] bool Prepare(const std::wstring& output, int32_t& system_error);
    // Whether a file had the output's name when the run first looked into
    // its folder (the folder is listed then, rather than every name looked
    // up while other workers publish into it).
    [[nodiscard]] bool HadName(const std::wstring& output);

private:
    struct Folder {
        std::mutex lock;
        bool made = false;
        bool listed = false;
        bool may_hold_temporaries = true;  // until a listing shows none
        std::unordered_set<std::wstring> names;
    };
    [[nodiscard]] Folder& Of(const std::wstring& folder);

    std::mutex lock_;  // of folders_, not of what a folder holds
    std::unordered_map<std::wstring, std::unique_ptr<Folder>> folders_;
};

// What is said of one document: its outcome, its kind in words, the message.
struct Told {
    JobOutcome outcome;
    std::wstring kind;
    std::wstring message;
};

// One document converted by the document job, or refused for its clash.
[[nodiscard]] Told ConvertPlanned(Dispatcher& dispatcher, const PlannedText& job, const JobRules& rules,
                                  const RunSources& sources, TextSink& sink, JobHooks& hooks,
                                  const std::wstring& encoding);

// The message of a document's report row and of its line on standard error.
[[nodiscard]] std::wstring OutcomeMessage(const std::wstring& output, const JobOutcome& outcome,
                                          const std::wstring& encoding);

}  // namespace quillmark::cli

#endif
