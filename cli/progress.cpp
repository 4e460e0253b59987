#include "cli/progress.h"

#include "cli/console.h"

namespace quillmark::cli {

void Progress::Done(const std::wstring& name, const std::wstring& status) {
    std::lock_guard guard(lock_);
    ++done_;
    const std::wstring line =
        L"[" + std::to_wstring(done_) + L"/" + std::to_wstring(total_) + L"] " + name + L": " + status;
    if (terminal_) {
        ClearLine();
        Write(stderr, line);
        std::fflush(stderr);
        line_shown_ = true;
    } else {
        WriteLine(stderr, line);
    }
}

void Progress::Finish() {
    std::lock_guard guard(lock_);
    if (line_shown_) WriteLine(stderr, L"");
    line_shown_ = false;
}

void Progress::ClearLine() {
    if (!line_shown_) return;
    Write(stderr, L"\r\x1b[K");
    line_shown_ = false;
}

}  // namespace quillmark::cli
