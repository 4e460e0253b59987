// The subcommands of the command line. Each returns the exit status: 0 done,
// 1 when any file failed.
#ifndef QM_CLI_COMMANDS_H
#define QM_CLI_COMMANDS_H

#include <cstdint>
#include <string>

#include "cli/options.h"
#include "engine/dispatch/dispatcher.h"

namespace quillmark::cli {

[[nodiscard]] int RunConvert(const Options& options, Dispatcher& dispatcher);
[[nodiscard]] int RunInfo(const Options& options, Dispatcher& dispatcher);
[[nodiscard]] int RunKind(const Options& options, Dispatcher& dispatcher);
[[nodiscard]] int RunCat(const Options& options, Dispatcher& dispatcher);

// Why a file cannot be read as a document, from a candidate verdict or a
// dispatcher code, in the current language.
[[nodiscard]] std::wstring FailureText(int32_t code);

// "name: text" on standard error.
void ReportProblem(const std::wstring& name, const std::wstring& text);

}  // namespace quillmark::cli

#endif
