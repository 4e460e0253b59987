// The command line's subcommands and their options.
#ifndef QM_CLI_OPTIONS_H
#define QM_CLI_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contracts/drovix.h"

namespace quillmark::cli {

enum class OverwriteMode { Ask, Yes, No };

struct Options {
    std::wstring command;  // convert, info, kind, cat
    std::vector<std::wstring> paths;
    bool help = false;
    int lang_id = 0;  // 0: from the locale
    // convert and cat
    std::wstring encoding = L"UTF-8";
    // convert
    std::optional<std::wstring> output_folder;
    bool little_endian = false;
    bool add_time = false;
    std::optional<OverwriteMode> overwrite;  // default: ask on a terminal, else no
    int32_t source_text_code = DRV_SOURCE_TEXT_AUTO;
    int jobs = 0;  // 0: the number of cores
    bool recursive = false;
    // info
    bool json = false;
};

// Fills options from the arguments after the program name; false with a
// message for the user on a usage error.
[[nodiscard]] bool ParseOptions(const std::vector<std::wstring>& arguments, Options& options, std::wstring& error);

// The help of a subcommand, or the overview for an empty or unknown one.
[[nodiscard]] const wchar_t* HelpText(const std::wstring& command);

}  // namespace quillmark::cli

#endif
