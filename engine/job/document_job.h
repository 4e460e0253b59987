// One document's conversion, the same for the window program and the command
// line: open the source once, ask its kind, check that the output is none of
// the run's sources, extract its text through a sink into a text file that is
// complete or absent, publish or abandon it, and say what came of it in one
// record. What each program shows of it, and how it names outputs, is the
// program's own.
#ifndef QM_ENGINE_JOB_DOCUMENT_JOB_H
#define QM_ENGINE_JOB_DOCUMENT_JOB_H

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/dispatch/dispatcher.h"
#include "engine/job/text_file.h"
#include "engine/platform/file_system.h"

namespace quillmark {

enum class JobResult { Converted, NoText, Failed, Damaged, Skipped, PassedOver, NotConverted };

// Why a document was not converted as asked, for each program to word.
enum class JobProblem {
    None,
    NoSuchFile,
    NotRegularFile,
    CannotRead,    // system_error
    PathRefused,   // the reader cannot be given the path
    NotADocument,  // code: the dispatcher's
    CannotDetect,  // code: the dispatcher could not look at it (out of memory, of descriptors)
    Protected,
    OutputIsSource,    // the text would replace a source of the run
    OutputExists,      // and may not be replaced
    CannotMakeFolder,  // system_error
    CannotCreate,      // system_error
    CannotWrite,       // system_error
    Extraction,        // code (damaged_at for a damaged document)
    StrictEncoding,    // substituted characters
    Stopped,           // the run was stopped before the text was done
};

// What the dispatcher's extraction gave.
struct Extraction {
    int32_t code = 0;
    bool sink_failed = false;  // the text could not be written (system_error), or the run stopped
    int32_t system_error = 0;
    bool has_text = false;  // anything but line ends
    uint64_t bytes = 0;
    uint32_t substituted = 0;      // characters that became '?'
    int embedded_passed_over = 0;  // embedded documents that could not be read
    int64_t damaged_at = -1;       // damaged: the byte of the document its reader had reached
};

struct JobOutcome {
    JobResult result = JobResult::NotConverted;
    JobProblem problem = JobProblem::None;
    int32_t code = 0;
    int32_t system_error = 0;
    std::string kind_name;  // the dispatcher's, empty when not known
    int32_t protection = 0;
    int first_byte = -1;  // when the rules ask for it
    uint64_t bytes = 0;
    uint32_t substituted = 0;
    int embedded_passed_over = 0;
    int64_t damaged_at = -1;
    std::wstring output_path;  // the published text, empty when none was kept
};

// How a text reaches its file: the dispatcher's stream export with the
// run's line ends (the command line), or its file export (the window
// program), which writes the file itself by name.
class TextSink {
public:
    virtual ~TextSink() = default;
    [[nodiscard]] virtual bool NeedsName() const = 0;
    [[nodiscard]] virtual Extraction Extract(const std::string& reader_path, uint64_t source_size,
                                             TextFile& output) = 0;
};

// What the program decides while a document is converted.
class JobHooks {
public:
    virtual ~JobHooks() = default;
    // A file has the output's name: may this text replace it?
    [[nodiscard]] virtual bool MayReplace(const std::wstring& output_path) = 0;
    // False when the program knows no file has the output's name (the
    // command line lists each output folder once, rather than look up every
    // name while other workers publish into it); a file that appears later
    // is found when the text is published.
    [[nodiscard]] virtual bool OutputMayExist(const std::wstring& /*output_path*/) { return true; }
    // The run is being stopped: nothing more is published.
    [[nodiscard]] virtual bool Stopping() { return false; }
    // The document is about to be extracted (its kind known, its output settled).
    virtual void BeforeExtraction(int32_t /*kind_code*/, bool /*replacing*/) {}
    // The output's folder, before the text file is made in it: false, with
    // the system's error, when it cannot be had.
    [[nodiscard]] virtual bool PrepareFolder(const std::wstring& /*output_path*/, int32_t& /*system_error*/) {
        return true;
    }
};

// The files no output of the run may replace: its documents and its report.
class RunSources {
public:
    void Add(const platform::FileId& id) { ids_.insert({id.volume, id.index}); }
    // Files identified only when the run first asks about one, by as many
    // threads as given: a run whose texts are all new never asks, and pays
    // for no look at its documents before they are converted.
    void AddWhenAsked(std::vector<std::wstring> paths, int threads);
    [[nodiscard]] bool Contains(const platform::FileId& id) const;

private:
    void IdentifyPending() const;

    mutable std::once_flag identified_;
    mutable std::vector<std::wstring> pending_;
    int threads_ = 1;
    mutable std::set<std::pair<uint64_t, uint64_t>> ids_;
};

struct JobRules {
    // A file that is no AppleWorks document is refused (or, found by a
    // scan, passed over) before its output is looked at.
    bool documents_only = true;
    // A damaged document's text so far is kept (never over an existing file).
    bool salvage = false;
    bool strict_encoding = false;
    // Where the reader takes the path itself (not on Linux): its capacity.
    size_t reader_path_capacity = 260;
    // The outcome tells the document's first byte (its format version).
    bool first_byte = false;
};

struct DocumentJob {
    std::wstring source;
    std::wstring output;
    bool named = true;  // named by the user, not found by a scan
};

[[nodiscard]] JobOutcome RunDocumentJob(Dispatcher& dispatcher, const DocumentJob& job, const JobRules& rules,
                                        const RunSources& sources, TextSink& sink, JobHooks& hooks);

// Damaged documents: the text up to the damage could be kept.
[[nodiscard]] bool IsDamage(int32_t code);

// Whether a kind code says the file is no document the reader takes (rather
// than that it could not be looked at).
[[nodiscard]] bool IsNotADocument(int32_t code);

}  // namespace quillmark

#endif
