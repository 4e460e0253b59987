#include "cli/console.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "engine/platform/code_page.h"

namespace quillmark::cli {

bool IsTerminal(std::FILE* stream) {
#if defined(_WIN32)
    return _isatty(_fileno(stream)) != 0;
#else
    return ::isatty(::fileno(stream)) != 0;
#endif
}

void Write(std::FILE* stream, std::wstring_view text) {
#if defined(_WIN32)
    // A Windows console shows UTF-8 bytes only under code page 65001.
    HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (console != INVALID_HANDLE_VALUE && GetConsoleMode(console, &mode)) {
        std::fflush(stream);
        DWORD written = 0;
        WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
#endif
    const std::string bytes = platform::ToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

void WriteLine(std::FILE* stream, std::wstring_view text) {
    Write(stream, text);
    Write(stream, L"\n");
    std::fflush(stream);
}

bool ReadLine(std::wstring& line) {
    std::string bytes;
    for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';) bytes += static_cast<char>(c);
    if (bytes.empty() && std::feof(stdin)) return false;
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    line = platform::FromSystemCodePage(bytes);
    return true;
}

}  // namespace quillmark::cli
