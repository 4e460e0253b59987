#include "cli/progress.h"

#include "cli/console.h"

namespace quillmark::cli {

namespace {

// East Asian characters take two columns.
size_t Columns(const std::wstring& text) {
    size_t columns = 0;
    for (wchar_t c : text) columns += c >= 0x1100 ? 2 : 1;
    return columns;
}

}  // namespace

void Progress::ShowDone(const std::wstring& name) {
    ++done_;
    if (!shown_) return;
    const std::wstring line = L"[" + std::to_wstring(done_) + L"/" + std::to_wstring(total_) + L"] " + Escaped(name);
    if (terminal_) {
        Write(stderr, line);
        std::fflush(stderr);
        shown_columns_ = Columns(line);
    } else {
        WriteLine(stderr, line);
    }
}

void Progress::Finish() {
    std::lock_guard guard(lock_);
    ClearLine();
}

// Blanks rather than a terminal escape, which older Windows consoles print.
void Progress::ClearLine() {
    if (shown_columns_ == 0) return;
    Write(stderr, L"\r" + std::wstring(shown_columns_, L' ') + L"\r");
    shown_columns_ = 0;
}

}  // namespace quillmark::cli
