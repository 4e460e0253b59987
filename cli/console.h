// Writing texts to the terminal or a pipe, and reading the user's answers.
#ifndef QM_CLI_CONSOLE_H
#define QM_CLI_CONSOLE_H

#include <cstdio>
#include <string>
#include <string_view>

namespace quillmark::cli {

// UTF-8 on pipes and files (file names as the bytes they are); the
// console's own wide output on a Windows console.
void Write(std::FILE* stream, std::wstring_view text);
void WriteLine(std::FILE* stream, std::wstring_view text);
[[nodiscard]] bool IsTerminal(std::FILE* stream);
// The text with every control character as \xHH, so that a file name or a
// title holding a line end or a terminal escape cannot forge a line or
// change the terminal: for every name and title shown, terminal or not.
[[nodiscard]] std::wstring Escaped(std::wstring_view text);
// One line of standard input, without its line end; false at its end.
[[nodiscard]] bool ReadLine(std::wstring& line);

// Remembers the first failed write to standard output (a full disk, a
// closed pipe), which a command must not report as success.
void NoteStandardOutputFailure(int error_number);
// Flushes standard output; the system error number of its first failure,
// or 0.
[[nodiscard]] int FinishStandardOutput();

}  // namespace quillmark::cli

#endif
