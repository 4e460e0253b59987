// The subcommands of the command line. Each returns the exit status: 0 done,
// 1 when any file failed, 2 for a usage error.
#ifndef QM_CLI_COMMANDS_H
#define QM_CLI_COMMANDS_H

#include <cstdint>
#include <optional>
#include <string>

#include "cli/encodings.h"
#include "cli/extraction.h"
#include "cli/options.h"
#include "engine/dispatch/dispatcher.h"

namespace quillmark {
class ReportFile;
}  // namespace quillmark

namespace quillmark::cli {

inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
// Where the reader takes a document's path itself (not on Linux), it fits this.
inline constexpr size_t kReaderPathCapacity = 260;

[[nodiscard]] int RunConvert(const Options& options, Dispatcher& dispatcher);
[[nodiscard]] int RunInfo(const Options& options, Dispatcher& dispatcher);
[[nodiscard]] int RunKind(const Options& options, Dispatcher& dispatcher);
// Writes the text of each document named (or of standard input for "-") to
// standard output; with a report, a row for each.
[[nodiscard]] int RunCat(const Options& options, Dispatcher& dispatcher, ReportFile* report = nullptr);

// Why a document's text could not be had, from a dispatcher code; for a
// damaged document, where the damage was found when that is known; for a
// reader that ran out of descriptors or memory, the system's reason.
[[nodiscard]] std::wstring FailureText(int32_t code, int64_t damaged_at = -1, int system_error = 0);

// "name: text" on standard error.
void ReportProblem(const std::wstring& name, const std::wstring& text);

// The encoding named by the options; nothing, with the accepted names on
// standard error, for a name not known.
[[nodiscard]] std::optional<EncodingChoice> EncodingOfOptions(const Options& options);
[[nodiscard]] TextRequest MakeTextRequest(const Options& options, const EncodingChoice& encoding);

// Standard output failed: says why on standard error; true when it did.
[[nodiscard]] bool ReportStandardOutputFailure();

}  // namespace quillmark::cli

#endif
