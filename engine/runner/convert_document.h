// Converting one entry of the file list: the runner's step for each document,
// also used by the command line to convert several documents at once.
#ifndef QM_ENGINE_RUNNER_CONVERT_DOCUMENT_H
#define QM_ENGINE_RUNNER_CONVERT_DOCUMENT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "contracts/records.h"
#include "engine/engine.h"
#include "engine/main_window.h"

namespace quillmark {

// The values fixed for a whole run.
struct RunValues {
    bool add_time = false;
    bool same_folder = false;
    std::wstring output_folder;
    ExtractOptions options{};
    int32_t source_text_code = DRV_SOURCE_TEXT_AUTO;
};

// Nothing when the charset name cannot be passed to the dispatcher.
[[nodiscard]] std::optional<RunValues> MakeRunValues(const RunSettings& settings);

enum class DocumentOutcome {
    Converted,
    Failed,    // the dispatcher's code, or a path that cannot be passed
    Declined,  // the output file exists and may not be replaced
};

struct DocumentResult {
    DocumentOutcome outcome = DocumentOutcome::Failed;
    int32_t code = 0;
    bool path_refused = false;      // a path too long or not representable in the system code page
    bool output_is_source = false;  // the text would take the document's own name (a document named *.txt)
    // Why the output could not be created, written in full or put in place:
    // the system's error (errno; GetLastError on Windows), 0 when the failure
    // was none of these. platform::IsNoSpaceError tells a full disk.
    int32_t system_error = 0;
    std::wstring output_path;
};

// Marks the entry "Converting", settles an existing output file with the
// user, converts through the dispatcher (the document job, with the file
// export) and marks it "Success!" or "Failed!". The text takes its name only
// once it is complete (job/text_file.h): a failure never leaves a partial
// file behind or harms an existing one.
[[nodiscard]] DocumentResult ConvertDocument(Engine& engine, MainWindow& window, const RunValues& values, size_t index);

}  // namespace quillmark

#endif
