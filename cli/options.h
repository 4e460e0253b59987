// The command line's subcommands and their options.
#ifndef QM_CLI_OPTIONS_H
#define QM_CLI_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/line_ends.h"
#include "contracts/drovix.h"

namespace quillmark::cli {

enum class OverwriteMode { Ask, Yes, No };
enum class Verbosity { Quiet, Normal, Verbose };

struct Options {
    std::wstring command;  // convert, info, kind, cat
    std::vector<std::wstring> paths;
    bool help = false;
    bool version = false;
    bool list_encodings = false;
    int lang_id = 0;  // 0: from the locale
    Verbosity verbosity = Verbosity::Normal;
    // convert and cat
    std::wstring encoding = L"UTF-8";
    bool little_endian = false;
    int32_t source_text_code = DRV_SOURCE_TEXT_AUTO;
#if defined(_WIN32)
    LineEnd line_end = LineEnd::CrLf;
#else
    LineEnd line_end = LineEnd::Lf;
#endif
    bool embedded = true;
    bool strict_encoding = false;
    // convert
    std::optional<std::wstring> output_folder;  // "-": standard output
    bool add_time = false;
    std::optional<OverwriteMode> overwrite;  // default: ask on a terminal, else no
    int jobs = 0;                            // 0: the number of cores
    bool recursive = false;
    bool follow_links = false;  // -L: enter links to folders too
    bool salvage = false;
    bool progress = false;  // also when standard error is no terminal
    std::optional<std::wstring> report;
    std::optional<std::wstring> files_from;  // "-": standard input
    bool null_separated = false;
    std::optional<std::wstring> base;  // stripped from listed paths under -o
    // info
    bool json = false;
};

// Fills options from the arguments after the program name; false with a
// message for the user on a usage error.
[[nodiscard]] bool ParseOptions(const std::vector<std::wstring>& arguments, Options& options, std::wstring& error);

// The help of a subcommand, or the overview for an empty or unknown one.
[[nodiscard]] const wchar_t* HelpText(const std::wstring& command);

// "quillmark 1.2.0".
[[nodiscard]] std::wstring VersionText();

}  // namespace quillmark::cli

#endif
