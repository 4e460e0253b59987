// Writing texts to the terminal or a pipe, and reading the user's answers.
#ifndef QM_CLI_CONSOLE_H
#define QM_CLI_CONSOLE_H

#include <cstdio>
#include <string>
#include <string_view>

namespace quillmark::cli {

// UTF-8 on pipes and files; the console's own wide output on a Windows console.
void Write(std::FILE* stream, std::wstring_view text);
void WriteLine(std::FILE* stream, std::wstring_view text);
[[nodiscard]] bool IsTerminal(std::FILE* stream);
// One line of standard input, without its line end; false at its end.
[[nodiscard]] bool ReadLine(std::wstring& line);

}  // namespace quillmark::cli

#endif
