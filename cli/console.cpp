/*
 * Console input and output for wide text, converted to bytes at the edge. Writes to standard
 * output that fail leave their error number in one shared atomic, which FinishStandardOutput
 * returns after a last flush. Call that after all other output, or a later failure goes unseen.
 */
#include "cli/console.h"

#include <atomic>
#include <cerrno>
#include <cwchar>
#include <iterator>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "engine/platform/code_page.h"

namespace quillmark::cli {

namespace {

std::atomic<int> standard_output_failure{0};

std::string Bytes(std::wstring_view text) {
#if defined(_WIN32)
    return platform::ToUtf8(text);
#else
    return platform::ToFileNameBytes(text);
#endif
}

}  // namespace

std::wstring Escaped(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
        // Control characters become visible text, so a newline turns into \x0a. Those caught here
        // lie below 0xa0, so two hex digits always fit the buffer.
        if (c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0)) {
            out += c;
            continue;
        }
        wchar_t escape[8];
        std::swprintf(escape, std::size(escape), L"\\x%02x", static_cast<unsigned>(c));
        out += escape;
    }
    return out;
}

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
        // WriteConsoleW bypasses the stream's buffer, so text already buffered must go out first
        // to keep the order.
        std::fflush(stream);
        DWORD written = 0;
        WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
#endif
    const std::string bytes = Bytes(text);
    // Cleared so that an older error is not reported as this one; EIO stands in when the failure
    // sets none.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() && stream == stdout)
        NoteStandardOutputFailure(errno != 0 ? errno : EIO);
}

void WriteLine(std::FILE* stream, std::wstring_view text) {
    Write(stream, text);
    Write(stream, L"\n");
    errno = 0;
    if (std::fflush(stream) != 0 && stream == stdout) NoteStandardOutputFailure(errno != 0 ? errno : EIO);
}

bool ReadLine(std::wstring& line) {
    std::string bytes;
    for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';) bytes += static_cast<char>(c);
    // An empty line still returns true, and so does a last line without a newline; only end of
    // input with nothing read returns false.
    if (bytes.empty() && std::feof(stdin)) return false;
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    line = platform::FromSystemCodePage(bytes);
    return true;
}

void NoteStandardOutputFailure(int error_number) {
    int none = 0;
    // Swaps only while the value is still 0, so the first failure is kept.
    standard_output_failure.compare_exchange_strong(none, error_number);
}

int FinishStandardOutput() {
    errno = 0;
    // The flush can succeed after an earlier write has failed, so the stream's error flag is
    // checked too.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) NoteStandardOutputFailure(errno != 0 ? errno : EIO);
    return standard_output_failure;
}

}  // namespace quillmark::cli
