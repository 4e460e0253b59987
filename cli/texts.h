// The command line's own texts in English, Japanese and Chinese: the rows of
// resources/strings/strings.tsv named Cli..., known here as text::kCli...
// {0}, {1} ... stand for the values Say fills in.
#ifndef QM_CLI_TEXTS_H
#define QM_CLI_TEXTS_H

#include <initializer_list>
#include <string>

#include "engine/text/text_ids.h"

namespace quillmark::cli {

// The text in the current language with the values filled in.
[[nodiscard]] std::wstring Say(int id, std::initializer_list<std::wstring> values = {});

// The reason for a system error number, in the current language (the
// system's own words for numbers this table does not know).
[[nodiscard]] std::wstring SystemReason(int error_number);
// Whether the error number says the process ran out of descriptors or memory.
[[nodiscard]] bool IsShortage(int error_number);

}  // namespace quillmark::cli

#endif
