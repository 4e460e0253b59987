/*
 * Writes a text under a temporary name beside the output and moves it to the final name when it is
 * complete. System errors are turned into errno values, so that callers see the same codes as on
 * the POSIX side. A text must be closed before it can be moved or deleted, which sets the order of
 * steps in Publish and Abandon.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <atomic>
#include <cerrno>

#include "engine/job/text_file.h"

namespace quillmark {

namespace {

int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_EXISTS:
        // Publish depends on EEXIST to tell a taken name from a failure.
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return ENOENT;
        default: return EACCES;
    }
}

// A file another program holds open cannot be replaced until it is closed,
// which is usually a moment away: the move is tried again for a while.
int Move(const std::wstring& from, const std::wstring& to, bool replace) {
    // 100 tries with 99 pauses of 20 ms wait about two seconds in all. A name already taken is not
    // retried and comes back at once as EEXIST.
    constexpr int kTries = 100;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0) != 0) return 0;
        const DWORD error = GetLastError();
        if (attempt == kTries || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION))
            return ErrnoOf(error);
        Sleep(20);
    }
}

}  // namespace

std::wstring HostName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size) || size == 0) return L"localhost";
    std::wstring host(name, size);
    // Dots separate the parts of a temporary name.
    for (wchar_t& c : host)
        if (c == L'.') c = L'_';
    return host;
}

unsigned long ProcessId() { return GetCurrentProcessId(); }

int CreateExclusive(const std::wstring& path) {
    // Without _O_BINARY each LF written would become CR LF.
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

bool ProcessIsGone(unsigned long process_id) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, process_id);
    // This error means that no process has the number; a refused access means that one exists.
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
    // A process that has ended can still be opened while others hold handles to it. The wait of 0
    // ms tells whether it has ended without blocking.
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

// Windows has no unnamed files: the text always goes under a temporary name.
bool TextFile::Create(const std::wstring& final_path, bool needs_name) {
    Abandon();
    final_path_ = final_path;
    if (!CreateNamed(final_path)) return false;
    if (needs_name) {
        _close(descriptor_);
        descriptor_ = -1;
    }
    return true;
}

uint64_t TextFile::Size() const {
    struct _stat64 info {};
    // Once the descriptor is closed the size is taken by name; a failure gives 0.
    if (descriptor_ >= 0 ? _fstat64(descriptor_, &info) != 0 : _wstat64(temporary_path_.c_str(), &info) != 0) return 0;
    return static_cast<uint64_t>(info.st_size);
}

TextFile::Published TextFile::Publish(bool replace) {
    if (descriptor_ >= 0 && _close(descriptor_) != 0) {
        system_error_ = errno;
        // The temporary name is kept, so Abandon still removes the text.
        descriptor_ = -1;
        return Published::Failed;
    }
    // A second Publish after NameTaken finds the text already closed and goes straight to the
    // move.
    descriptor_ = -1;
    const int error = Move(temporary_path_, final_path_, replace);
    if (error == EEXIST) return Published::NameTaken;
    if (error != 0) {
        system_error_ = error;
        return Published::Failed;
    }
    temporary_path_.clear();
    final_path_.clear();
    return Published::Done;
}

// Harmless to repeat: with no descriptor and no temporary name it does nothing, as after a
// finished Publish.
void TextFile::Abandon() {
    if (descriptor_ >= 0) _close(descriptor_);
    descriptor_ = -1;
    if (!temporary_path_.empty()) DeleteFileW(temporary_path_.c_str());
    temporary_path_.clear();
}

}  // namespace quillmark
