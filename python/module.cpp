// _quillmark: the C++ side of the quillmark package. Documents are read by
// the command line's own parts (the dispatcher's stream export, its line
// ends, its kind words and messages, the one document job), so a text, a
// kind or a report row from Python is the one the command line gives. The
// interpreter lock is released while a document is read.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/convert_plan.h"
#include "cli/documents.h"
#include "cli/extraction.h"
#include "cli/files.h"
#include "cli/line_ends.h"
#include "engine/job/report_file.h"
#include "cli/texts.h"
#include "contracts/result_codes.h"
#include "engine/adding/adding.h"
#include "engine/dispatch/call_layer.h"
#include "engine/dispatch/drovix_dispatcher.h"
#include "engine/encoding/encoding_choice.h"
#include "engine/job/report_row.h"
#include "engine/job/source_file.h"
#include "engine/job/text_file.h"
#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"
#include "engine/platform/system_places.h"
#include "engine/text/local_text.h"

namespace py = pybind11;

namespace quillmark::python {

namespace {

using cli::Say;

// One dispatcher serves the whole process. It is built on the first call, and C++ lets only one
// thread build a function-local static even when two arrive together, which can happen here
// because callers run with the interpreter lock released.
Dispatcher& TheDispatcher() {
    static DrovixDispatcher dispatcher;
    return dispatcher;
}

// Why a document gave no result, raised in Python as the package's
// exception of that kind (quillmark/__init__.py names them).
struct DocumentError {
    // The order matters: the exception translator at the end uses the value as an index into its
    // list of kind strings, so a new kind needs its string at the same position there.
    enum class Kind { Missing, System, NotADocument, Damaged, Other };
    DocumentError(Kind kind, std::wstring reason, int32_t code, int error_number = 0)
        : kind(kind), reason(std::move(reason)), code(code), error_number(error_number) {}
    Kind kind;
    std::wstring reason;
    int32_t code = 0;
    // An errno value, set for Missing and System; 0 means no system error stands behind the
    // failure.
    int error_number = 0;
    // The byte offset of the damage, or -1 when it is not known; the translator hands -1 to Python
    // as None.
    int64_t damaged_at = -1;
    std::string text;                 // a damaged document's text before the damage, UTF-8
    std::optional<std::string> path;  // the file name's bytes; none for a document in memory
};

// Because this never returns, the cases in Source::OpenFile that call it need no break and cannot
// fall into the next one.
[[noreturn]] void Raise(DocumentError::Kind kind, std::wstring reason, int32_t code, int error_number = 0) {
    throw DocumentError(kind, std::move(reason), code, error_number);
}

// A document held in memory, as an unnamed in-memory file the reader opens
// by its /proc/self/fd alias: the reader takes documents by path only.
class MemoryDocument {
public:
    // A copy would hold the same descriptor number, and both destructors would close it.
    MemoryDocument(const MemoryDocument&) = delete;
    MemoryDocument& operator=(const MemoryDocument&) = delete;
    explicit MemoryDocument(const py::buffer_info& bytes) {
        // MFD_CLOEXEC keeps the descriptor from being inherited by a program this process starts
        // with exec.
        descriptor_ = ::memfd_create("quillmark-document", MFD_CLOEXEC);
        if (descriptor_ < 0) {
            // errno is saved first, since building the message makes further calls that may
            // overwrite it.
            const int error_number = errno;
            Raise(DocumentError::Kind::System, Say(text::kCliCannotRead, {cli::SystemReason(error_number)}),
                  QM_ERR_CANT_OPEN, error_number);
        }
        const auto* data = static_cast<const char*>(bytes.ptr);
        // The buffer's size counts items, not bytes: 10 items of 4 bytes make a document of 40
        // bytes.
        size_ = static_cast<uint64_t>(bytes.size * bytes.itemsize);
        if (!platform::WriteAll(descriptor_, data, size_)) {
            // Saved before close, which may set errno itself. The descriptor has to be closed by
            // hand here because a destructor does not run for an object whose constructor throws.
            const int error_number = errno;
            ::close(descriptor_);
            descriptor_ = -1;
            Raise(DocumentError::Kind::System, Say(text::kCliCannotRead, {cli::SystemReason(error_number)}),
                  QM_ERR_CANT_OPEN, error_number);
        }
        // -1 stands for an empty document, so that no byte is read from an empty buffer and a real
        // first byte of 0 stays distinct from none.
        first_byte_ = size_ > 0 ? static_cast<uint8_t>(data[0]) : -1;
        // The alias names a descriptor of this process, so the path works only here and only while
        // this object lives. Opening it gives the reader its own file position, starting at 0,
        // although the writes above left this descriptor at the end.
        reader_path_ = "/proc/self/fd/" + std::to_string(descriptor_);
    }
    ~MemoryDocument() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    const std::string& ReaderPath() const { return reader_path_; }
    uint64_t Size() const { return size_; }
    int FirstByte() const { return first_byte_; }

private:
    int descriptor_ = -1;
    uint64_t size_ = 0;
    int first_byte_ = -1;
    std::string reader_path_;
};

// What a call was given, taken while the interpreter lock is held: the file
// name's bytes, or the document's bytes (None for the path).
struct Input {
    // A path wins: bytes is looked at only when path is None. The buffer view taken here keeps the
    // caller's memory pinned until Input is destroyed. The callers declare Input outside the block
    // that releases the lock, so the view is also given back with the lock held, as Python
    // requires.
    Input(const py::object& path, const py::object& bytes) {
        if (!path.is_none()) name = path.cast<std::string>();
        else document = bytes.cast<py::buffer>().request();
    }
    // Exactly one of the two is set; Source chooses by this one.
    std::optional<std::string> name;
    std::optional<py::buffer_info> document;
};

// Runs body, naming the document in what it raises.
template <class Body>
auto Naming(const Input& input, Body&& body) {
    // The catch takes the error by reference and rethrows the same object, so the name set here
    // reaches the translator. By then the body's locals are gone, the lock release among them, so
    // the interpreter lock is held again. For a document in memory the path stays unset and Python
    // gets None.
    try {
        return body();
    } catch (DocumentError& error) {
        error.path = input.name;
        throw;
    }
}

// The document a call reads: a file opened once and checked, or one in memory.
class Source {
public:
    // Needs no interpreter lock: it works on the bytes and the view that Input already took. A
    // document in memory is copied into a MemoryDocument, and file_ then stays unopened.
    explicit Source(const Input& input) {
        if (input.name) OpenFile(platform::FromSystemCodePage(*input.name));
        else memory_.emplace(*input.document);
    }
    // Whether memory_ is set decides the source in all three accessors. The path is to be used
    // only while this Source lives, because the memory alias ends with its descriptor.
    const std::string& ReaderPath() const { return memory_ ? memory_->ReaderPath() : file_.ReaderPath(); }
    uint64_t Size() const { return memory_ ? memory_->Size() : file_.Size(); }
    int FirstByte() const { return memory_ ? memory_->FirstByte() : file_.FirstByte(); }

private:
    void OpenFile(const std::wstring& path) {
        // Only None returns normally; every other listed problem throws, so a constructed Source
        // has a path the reader can be given.
        switch (file_.Open(path, cli::kReaderPathCapacity)) {
            case SourceFile::Problem::None: return;
            case SourceFile::Problem::Missing:
                // ENOENT is supplied here as a constant, so Python gets an error number for a
                // missing file as it does for a system failure.
                Raise(DocumentError::Kind::Missing, Say(text::kCliNoSuchFile), QM_ERR_FILE_NOT_FOUND, ENOENT);
            case SourceFile::Problem::NotRegular:
                Raise(DocumentError::Kind::Other, Say(text::kCliNotRegularFile), QM_ERR_CANT_OPEN);
            case SourceFile::Problem::CannotOpen:
                Raise(DocumentError::Kind::System, Say(text::kCliCannotRead, {cli::SystemReason(file_.ErrorNumber())}),
                      QM_ERR_CANT_OPEN, file_.ErrorNumber());
            case SourceFile::Problem::PathRefused:
                Raise(DocumentError::Kind::Other, Say(text::kCliPathRefused), QM_ERR_PATH_TOO_LONG);
        }
    }

    SourceFile file_;
    std::optional<MemoryDocument> memory_;
};

// Why the reader gave up, as the command line says it, but for a damaged
// document without the command line's advice: here salvage=True keeps its text.
DocumentError ErrorOfCode(int32_t code, int64_t damaged_at, std::string text = "") {
    // Only damage carries a position and the text read so far; for any other code both arguments
    // are dropped. Position 0 is a real offset and gives the message with the byte number, while
    // -1 gives the one without.
    if (IsDamage(code)) {
        DocumentError error(
            DocumentError::Kind::Damaged,
            damaged_at >= 0 ? Say(text::kCliDamagedAtByte, {std::to_wstring(damaged_at)}) : Say(text::kCliDamagedHere),
            code);
        error.damaged_at = damaged_at;
        error.text = std::move(text);
        return error;
    }
    return DocumentError(IsNotADocument(code) ? DocumentError::Kind::NotADocument : DocumentError::Kind::Other,
                         cli::FailureText(code), code);
}

// For steps that learn only a code, such as kind detection and properties: a damaged document is
// then reported without a position and with empty text.
[[noreturn]] void RaiseForCode(int32_t code) { throw ErrorOfCode(code, -1); }

// Throws on any non-zero code, so callers can use the name and protection of the result without
// checking it.
cli::DocumentKind KindOf(const Source& source) {
    cli::DocumentKind kind = cli::DetectKind(TheDispatcher(), source.ReaderPath());
    if (kind.code != 0) RaiseForCode(kind.code);
    return kind;
}

// The match is exact, so "Latin1" or an empty string is refused with a ValueError.
int32_t SourceTextCode(const std::string& name) {
    if (name == "auto") return DRV_SOURCE_TEXT_AUTO;
    if (name == "latin1") return QM_SOURCE_TEXT_LATIN1;
    if (name == "mac-roman") return QM_SOURCE_TEXT_MAC_ROMAN;
    if (name == "shift-jis") return QM_SOURCE_TEXT_SHIFT_JIS;
    throw py::value_error("source_charset is one of 'auto', 'latin1', 'mac-roman', 'shift-jis', not '" + name + "'");
}

cli::LineEnd LineEndOf(const std::string& eol) {
    if (eol == "\n") return cli::LineEnd::Lf;
    if (eol == "\r\n") return cli::LineEnd::CrLf;
    if (eol == "\r") return cli::LineEnd::Cr;
    throw py::value_error("eol is one of '\\n', '\\r\\n', '\\r'");
}

// The text as cat writes it in UTF-8: the whole text, or, for a damaged
// document, the text before the damage (raised unless salvage).
std::string ReadText(const Source& source, cli::LineEnd line_end, bool embedded, bool salvage,
                     int32_t source_text_code) {
    cli::Options options;
    options.line_end = line_end;
    options.embedded = embedded;
    options.source_text_code = source_text_code;
    // The encoding is fixed because Decoded later reads these bytes as UTF-8.
    const cli::TextRequest request = cli::MakeTextRequest(options, *cli::ChooseEncoding(L"UTF-8", false));
    std::string text;
    // The extractor writes into this writer, which turns line ends into the requested form and
    // passes the bytes to the lambda. The lambda appends to text by reference, so text must
    // outlive the writer and is declared before it.
    cli::LineEndWriter writer(request.unit_size, request.big_endian, request.line_end,
                              [&](const char* bytes, size_t length) {
                                  text.append(bytes, length);
                                  return true;
                              });
    // The extraction expects a stop flag; this one stays 0, so a call from Python runs to its end.
    const std::atomic<int> never_stopped{0};
    const Extraction extraction =
        cli::ExtractText(TheDispatcher(), source.ReaderPath(), source.Size(), request, writer, never_stopped);
    // A document without text is a normal result, whether the reader says so by a code or by
    // success with has_text unset: Python gets "" and no exception.
    if (extraction.code == QM_ERR_NO_TEXT || (extraction.code == 0 && !extraction.has_text)) return "";
    // salvage forgives damage only. A missing password or any other failure code still raises,
    // even if some text had already arrived.
    if (extraction.code == 0 || (salvage && IsDamage(extraction.code))) return text;
    throw ErrorOfCode(extraction.code, extraction.damaged_at, std::move(text));
}

// Must run with the interpreter lock held. With surrogateescape a byte that is not valid UTF-8
// does not raise but becomes a lone surrogate, 0xFF for instance U+DCFF, and encoding with the
// same handler gives the byte back. The call returns a new reference, which reinterpret_steal
// takes over without counting it again.
py::str Decoded(const std::string& text) {
    PyObject* decoded = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
    if (decoded == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(decoded);
}

py::str Text(const py::object& path, const py::object& bytes, const std::string& eol, bool embedded, bool salvage,
             const std::string& source_charset) {
    const Input input(path, bytes);
    // Both option strings are checked before the document is opened, so a wrong argument raises
    // ValueError even when the file is missing too.
    const cli::LineEnd line_end = LineEndOf(eol);
    const int32_t source_text_code = SourceTextCode(source_charset);
    return Decoded(Naming(input, [&] {
        // Declared before source, so it is destroyed after it: the document is opened, read and
        // let go without the lock, and the lock is back before Decoded builds the Python string.
        // Nothing inside this block may touch a Python object.
        py::gil_scoped_release unlocked;
        const Source source(input);
        return ReadText(source, line_end, embedded, salvage, source_text_code);
    }));
}

// A spreadsheet's or a database's cell text, as the reader writes it.
py::str CellText(const py::object& path, const py::object& bytes) {
    const Input input(path, bytes);
    return Decoded(Naming(input, [&] {
        py::gil_scoped_release unlocked;
        const Source source(input);
        // The kind is settled before any text is read, so a document of another kind is refused
        // without being extracted.
        const cli::DocumentKind kind = KindOf(source);
        if (kind.name != kKindSpreadsheet && kind.name != kKindDatabase)
            Raise(DocumentError::Kind::Other, L"no spreadsheet or database (" + cli::KindWord(kind.name) + L")", 0);
        // Line ends are always LF, and salvage is off, so a damaged spreadsheet raises with its
        // partial text in the error.
        return ReadText(source, cli::LineEnd::Lf, false, false, DRV_SOURCE_TEXT_AUTO);
    }));
}

py::str Kind(const py::object& path, const py::object& bytes) {
    const Input input(path, bytes);
    return Decoded(platform::ToUtf8(Naming(input, [&] {
        py::gil_scoped_release unlocked;
        const Source source(input);
        const cli::DocumentKind kind = KindOf(source);
        std::wstring words = cli::KindInWords(kind.name, source.FirstByte());
        // Protection is mentioned only when its number is not 0; it follows the kind's words after
        // a comma.
        if (kind.protection != 0) words += L", " + Say(text::kCliProtection, {std::to_wstring(kind.protection)});
        return words;
    })));
}

py::dict Properties(const py::object& path, const py::object& bytes) {
    const Input input(path, bytes);
    // Pairs the key seen in Python with a pointer to the member that holds the value. The array
    // size is part of the pointer's type, so a member of another length would not compile here.
    struct Label {
        const char* name;
        const char (DocProperties::*slot)[1028];
    };
    static const Label labels[] = {{"title", &DocProperties::title},     {"author", &DocProperties::author},
                                   {"keyword", &DocProperties::keyword}, {"subject", &DocProperties::subject},
                                   {"comment", &DocProperties::comment}, {"manager", &DocProperties::manager},
                                   {"company", &DocProperties::company}, {"category", &DocProperties::category}};
    // Lives outside the lambda because it is filled while the lock is released and read
    // afterwards, when Python objects can be made again.
    auto properties = std::make_unique<DocProperties>();
    Naming(input, [&] {
        py::gil_scoped_release unlocked;
        // The kind is looked up next only for its exception: a file that is no document is refused
        // there, before its properties are asked for.
        const Source source(input);
        (void)KindOf(source);
        const ExtractOptions request = *MakeExtractOptions(L"UTF-8", kUnicodeGroup, false);
        const int32_t result =
            TheDispatcher().GetProperty(source.ReaderPath().c_str(), request, *properties, DRV_SOURCE_TEXT_AUTO);
        if (result != 0) RaiseForCode(result);
    });
    py::dict found;
    for (const Label& label : labels) {
        const char* value = (*properties).*label.slot;
        // The length is bounded by the slot, so a value that fills all 1028 bytes without a
        // terminating zero is not read past its end. Empty properties are left out of the
        // dictionary instead of appearing as "".
        const size_t length = strnlen(value, sizeof(DocProperties::title));
        if (length > 0) found[label.name] = Decoded(std::string(value, length));
    }
    return found;
}

// ---- Trees converted by several processes (quillmark.distributed) ----

platform::FileId NoFile() { return {}; }

class Plan {
public:
    // Holds the interpreter lock throughout, since it builds Python lists. The order counts: all
    // documents are identified first, so that the report can be checked against them before it is
    // opened for writing, and outputs are planned last, when the report's own identity is known as
    // well.
    Plan(const std::string& tree, const std::string& out, const py::object& report) {
        cli::Options options;
        options.recursive = true;
        options.output_folder = platform::FromSystemCodePage(out);
        cli::DocumentGathering gathering(true, false, std::wstring());
        gathering.AddPath(platform::FromSystemCodePage(tree));
        RunSources sources;
        std::vector<platform::FileId> ids;
        for (const cli::FoundDocument& document : gathering.documents) {
            platform::FileId id;
            // A document that cannot be identified is only missing from the guarded files; it
            // still gets its job below.
            if (platform::IdentifyFile(document.path, id)) {
                sources.Add(id);
                ids.push_back(id);
            }
        }
        if (!report.is_none()) {
            report_path_ = platform::FromSystemCodePage(report.cast<std::string>());
            report_.emplace();
            switch (report_->Open(report_path_, sources)) {
                case ReportFile::Opened::Yes: break;
                case ReportFile::Opened::IsASource: refusal_ = Say(text::kCliReportIsSource); break;
                case ReportFile::Opened::NotAReport: refusal_ = Say(text::kCliNotAReport); break;
                case ReportFile::Opened::Failed:
                    refusal_ = Say(text::kCliCannotWrite, {report_path_, cli::SystemReason(report_->ErrorNumber())});
                    break;
            }
            // A refused report does not throw. The plan is left with empty jobs and problem_rows,
            // so the caller has to look at refusal before taking an empty plan for an empty tree.
            if (!refusal_.empty()) return;
            // From here on the report counts as a source too, so an output that would land on it
            // is marked as guarded.
            sources.Add(report_->Id());
        }
        SystemClock clock;
        for (cli::PlannedText& planned :
             cli::PlanOutputs(std::move(gathering.documents), options, clock, gathering.file_names)) {
            platform::FileId there;
            const bool existed = platform::IdentifyName(planned.output, there);
            platform::FileId guarded = NoFile();
            platform::FileId target;
            // The output is checked twice: by the file IdentifyFile finds for it, and on the next
            // line by the identity of the name itself. If both are sources, the second assignment
            // wins. If neither is, guarded keeps the empty id, which ConvertJobs reads as nothing
            // to guard.
            if (existed && platform::IdentifyFile(planned.output, target) && sources.Contains(target)) guarded = target;
            if (existed && sources.Contains(there)) guarded = there;
            // ConvertJobs reads this tuple by position: source path, output, clash, named,
            // existed, then volume and index of the guarded file. A change here must be made there
            // as well. Paths travel as bytes, so names that are not valid text survive, and the
            // tuple holds plain values only, which can be sent to another process.
            jobs_.append(py::make_tuple(py::bytes(platform::ToFileNameBytes(planned.document.path)),
                                        py::bytes(platform::ToFileNameBytes(planned.output)),
                                        py::bytes(platform::ToFileNameBytes(planned.clash)), planned.document.named,
                                        existed, py::make_tuple(guarded.volume, guarded.index)));
        }
        // Paths that could not be gathered have no job, so their failure rows are made here and
        // wait for the caller to add them to the report.
        for (const cli::PathProblem& problem : gathering.problems) {
            JobOutcome outcome;
            outcome.result = JobResult::Failed;
            outcome.code = QM_ERR_FILE_NOT_FOUND;
            problem_rows_.append(py::bytes(ReportRow(problem.path, outcome, L"", problem.text)));
        }
    }

    py::list jobs() const { return jobs_; }
    py::list problem_rows() const { return problem_rows_; }
    // Why the report cannot be written, with its name; empty when it can.
    py::str refusal() const {
        return Decoded(platform::ToUtf8(refusal_.empty() ? L"" : report_path_ + L": " + refusal_));
    }
    void AddRow(const std::string& row) {
        // Without a report the row is dropped silently, so callers need not ask whether one was
        // wanted.
        if (report_) report_->Add(row);
    }
    // The report's first write failure, as a message, or "".
    py::str CloseReport() {
        // 0 covers both a clean close and a plan without a report; either way Python gets "".
        const int failure = report_ ? report_->Close() : 0;
        if (failure == 0) return py::str("");
        return Decoded(platform::ToUtf8(report_path_ + L": " +
                                        Say(text::kCliCannotWrite, {report_path_, cli::SystemReason(failure)})));
    }

private:
    py::list jobs_;
    py::list problem_rows_;
    std::wstring report_path_;
    std::optional<ReportFile> report_;
    std::wstring refusal_;
};

// What one task decides while its documents are converted: a text file that
// existed before the run stays; one that this run wrote (a task run again
// after its worker was lost) is replaced.
class TaskHooks final : public JobHooks {
public:
    // ConvertJobs sets this before each document. MayReplace can therefore ignore the path it is
    // given, as one set of hooks serves one document at a time.
    bool may_replace = false;

    bool MayReplace(const std::wstring&) override { return may_replace; }
    bool PrepareFolder(const std::wstring& output, int32_t& system_error) override {
        return folders_.Prepare(output, system_error);
    }

private:
    // One instance for all documents of a task, since ConvertJobs creates its hooks once, outside
    // the loop.
    cli::OutputFolders folders_;
};

// A job tuple unpacked into plain C++ values, so that it can be used while the interpreter lock is
// released.
struct TaskJob {
    cli::PlannedText planned;
    bool existed = false;
    platform::FileId guarded;
};

// The report rows of the task's documents (none for a file of a scanned
// folder that is no document), each with its line end.
py::list ConvertJobs(const py::list& jobs) {
    // The work has three stages: unpack every tuple with the lock held, convert without it, then
    // take the lock again to turn the rows into Python bytes. A malformed tuple thus raises before
    // the first document is converted.
    std::vector<TaskJob> planned;
    for (const py::handle job : jobs) {
        const auto fields = job.cast<py::tuple>();
        TaskJob each;
        each.planned.document.path = platform::FromSystemCodePage(fields[0].cast<std::string>());
        each.planned.output = platform::FromSystemCodePage(fields[1].cast<std::string>());
        each.planned.clash = platform::FromSystemCodePage(fields[2].cast<std::string>());
        each.planned.document.named = fields[3].cast<bool>();
        each.existed = fields[4].cast<bool>();
        const auto id = fields[5].cast<py::tuple>();
        each.guarded = {id[0].cast<uint64_t>(), id[1].cast<uint64_t>()};
        planned.push_back(std::move(each));
    }
    std::vector<std::string> rows;
    {
        // The surrounding block ends this release, so the lock is back before the Python list is
        // made; rows stays outside the block for that reason.
        py::gil_scoped_release unlocked;
        cli::Options options;
        const cli::EncodingChoice encoding = *cli::ChooseEncoding(options.encoding, false);
        const cli::TextRequest request = cli::MakeTextRequest(options, encoding);
        const std::atomic<int> never_stopped{0};
        cli::StreamExport sink(TheDispatcher(), request, never_stopped);
        JobRules rules;
        rules.reader_path_capacity = cli::kReaderPathCapacity;
        rules.first_byte = true;  // each row names the version with the kind
        TaskHooks hooks;
        for (const TaskJob& job : planned) {
            // A new set for each document, holding at most its own guarded file. The empty id must
            // not be added, since it stands for no file.
            RunSources sources;
            if (!(job.guarded == NoFile())) sources.Add(job.guarded);
            // existed was recorded when the tree was planned, not now: an output that was absent
            // then but is there on a second run of the task may be replaced.
            hooks.may_replace = !job.existed;
            const cli::Told told =
                cli::ConvertPlanned(TheDispatcher(), job.planned, rules, sources, sink, hooks, encoding.name);
            // Such a document adds no row, so the result can be shorter than jobs and must not be
            // matched to it by position.
            if (told.outcome.result == JobResult::PassedOver) continue;
            rows.push_back(ReportRow(job.planned.document.path, told.outcome, told.kind, told.message));
        }
    }
    py::list out;
    for (const std::string& row : rows) out.append(py::bytes(row));
    return out;
}

// The rows of documents whose task could not be run (its worker lost too
// often, the cluster gone): not converted.
py::list NotConvertedRows(const py::list& jobs) {
    // Uses only the first field of each tuple, the source path, with a default outcome and no kind
    // or message. Unlike ConvertJobs it gives one row for each job, in the same order.
    py::list rows;
    for (const py::handle job : jobs)
        rows.append(py::bytes(ReportRow(platform::FromSystemCodePage(job.cast<py::tuple>()[0].cast<std::string>()),
                                        JobOutcome{}, L"", L"")));
    return rows;
}

// The summary convert writes on standard error.
py::str Summary(size_t converted, size_t no_text, size_t failed, size_t skipped) {
    std::wstring summary = Say(text::kCliSummaryConverted, {std::to_wstring(converted)}) + L", " +
                           Say(text::kCliSummaryNoText, {std::to_wstring(no_text)}) + L", " +
                           Say(text::kCliSummaryFailed, {std::to_wstring(failed)}) + L", " +
                           Say(text::kCliSummarySkipped, {std::to_wstring(skipped)});
    // The number of skipped files is said twice when it is not 0: in the list above and again with
    // the reason.
    if (skipped > 0) summary += L" (" + Say(text::kCliSkippedBecauseExists, {std::to_wstring(skipped)}) + L")";
    return Decoded(platform::ToUtf8(summary));
}

// When a run found no document at all.
py::str NothingFound() { return Decoded(platform::ToUtf8(L"quillmark: " + Say(text::kCliNothingFound))); }

void ChooseLanguage() {
    int lang_id = platform::SystemDefaultLocaleId();
    // Any system language other than these two gives English messages, a German system for
    // example.
    if (lang_id != text::kLangChinese && lang_id != text::kLangJapanese) lang_id = text::kLangEnglish;
    text::SetTextLangId(lang_id);
}

}  // namespace

}  // namespace quillmark::python

PYBIND11_MODULE(_quillmark, module) {
    using namespace quillmark::python;
    module.doc() = "The reader behind the quillmark package; use the package itself.";
    quillmark::SetConsoleLog(nullptr);
    // Done at import, before a function of the module can build a message.
    ChooseLanguage();
    module.attr("__version__") = QM_VERSION;

    // Python calls this with the lock held. Only DocumentError is caught; anything else, such as
    // the ValueError for a wrong argument, leaves the lambda again and goes to the next
    // translator.
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) std::rethrow_exception(thrown);
        } catch (const DocumentError& error) {
            static const char* const kinds[] = {"missing", "system", "not a document", "damaged", "other"};
            // The package is looked up when an error is raised, not while this module is being set
            // up. Its _error function gets the arguments by position and returns the finished
            // exception object, whose own type is then used to raise it.
            const py::object raised =
                py::module_::import("quillmark")
                    .attr("_error")(kinds[static_cast<int>(error.kind)],
                                    Decoded(quillmark::platform::ToUtf8(error.reason)), error.code, error.error_number,
                                    error.damaged_at >= 0 ? py::object(py::int_(error.damaged_at)) : py::none(),
                                    Decoded(error.text), error.path ? py::object(py::bytes(*error.path)) : py::none());
            PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(raised.ptr())), raised.ptr());
        }
    });

    // No argument has a default, so the caller passes all six, with None for whichever of path and
    // document it does not use.
    module.def("text", &Text, py::arg("path"), py::arg("document"), py::arg("eol"), py::arg("embedded"),
               py::arg("salvage"), py::arg("source_charset"));
    module.def("cell_text", &CellText, py::arg("path"), py::arg("document"));
    module.def("kind", &Kind, py::arg("path"), py::arg("document"));
    module.def("properties", &Properties, py::arg("path"), py::arg("document"));

    // The object keeps the report open between calls: refusal is read first, add_row takes the
    // rows as they come in, and close_report ends it and tells of a failure.
    py::class_<Plan>(module, "Plan")
        .def(py::init<const std::string&, const std::string&, const py::object&>(), py::arg("tree"), py::arg("out"),
             py::arg("report"))
        .def_property_readonly("jobs", &Plan::jobs)
        .def_property_readonly("problem_rows", &Plan::problem_rows)
        .def_property_readonly("refusal", &Plan::refusal)
        .def("add_row", &Plan::AddRow)
        .def("close_report", &Plan::CloseReport);
    module.def("convert_jobs", &ConvertJobs, py::arg("jobs"));
    module.def("not_converted_rows", &NotConvertedRows, py::arg("jobs"));
    // Registered without argument names, so Python must pass the four counts by position:
    // converted, without text, failed, skipped.
    module.def("summary", &Summary);
    module.def("nothing_found", &NothingFound);
}
