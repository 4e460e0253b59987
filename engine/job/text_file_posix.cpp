#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>

#include "engine/job/text_file.h"
#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"

namespace quillmark {

namespace {

std::string Native(const std::wstring& path) { return platform::ToFileNameBytes(path); }

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string AliasOf(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

// A file system that has no unnamed files says so in one of these ways.
bool NoUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS; }

// Puts from at to in one step without replacing anything: a hard link where
// the file system has them, else a rename that refuses an existing name.
int LinkWithoutReplacing(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return 0;
    const int error = errno;
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS && error != EMLINK) return error;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    return errno;
}

}  // namespace

std::wstring HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return L"localhost";
    std::wstring host = platform::FromSystemCodePage(name);
    for (wchar_t& c : host)
        if (c == L'/' || c == L'.') c = L'_';  // the name is parsed at its dots
    return host;
}

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

int CreateExclusive(const std::wstring& path) {
    int descriptor;
    do descriptor = ::open(Native(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

bool ProcessIsGone(unsigned long process_id) {
    return process_id > 0 && process_id <= INT_MAX && ::kill(static_cast<pid_t>(process_id), 0) != 0 && errno == ESRCH;
}

bool TextFile::Create(const std::wstring& final_path, bool needs_name) {
    Abandon();
    final_path_ = final_path;
    if (!needs_name) {
        do descriptor_ = ::open(FolderOf(Native(final_path)).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        while (descriptor_ < 0 && errno == EINTR);
        if (descriptor_ >= 0) {
            unnamed_ = true;
            return true;
        }
        if (!NoUnnamedFiles(errno)) {
            system_error_ = errno;
            return false;
        }
    }
    if (!CreateNamed(final_path)) return false;
    if (needs_name) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    return true;
}

uint64_t TextFile::Size() const {
    struct stat info {};
    if (descriptor_ >= 0 ? ::fstat(descriptor_, &info) != 0 : ::stat(Native(temporary_path_).c_str(), &info) != 0)
        return 0;
    return static_cast<uint64_t>(info.st_size);
}

// An unnamed file that is to replace another takes a temporary name first,
// as only a rename replaces in one step.
bool TextFile::NameUnnamed() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = TemporaryTextName(final_path_, NextSerial());
        if (::linkat(AT_FDCWD, AliasOf(descriptor_).c_str(), AT_FDCWD, Native(name).c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary_path_ = name;
            unnamed_ = false;
            return true;
        }
        if (errno != EEXIST) break;
    }
    system_error_ = errno;
    return false;
}

TextFile::Published TextFile::Publish(bool replace) {
    const std::string target = Native(final_path_);
    int error = 0;
    if (unnamed_ && !replace) {
        if (::linkat(AT_FDCWD, AliasOf(descriptor_).c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0)
            error = errno;
    } else {
        if (unnamed_ && !NameUnnamed()) return Published::Failed;
        const std::string from = Native(temporary_path_);
        if (replace) {
            if (::rename(from.c_str(), target.c_str()) != 0) error = errno;
        } else {
            error = LinkWithoutReplacing(from, target);
            if (error == 0) ::unlink(from.c_str());  // no-op after a rename
        }
        if (error == 0) temporary_path_.clear();
    }
    if (error == EEXIST) return Published::NameTaken;
    if (error != 0) {
        system_error_ = error;
        return Published::Failed;
    }
    if (descriptor_ >= 0 && ::close(descriptor_) != 0 && errno != EINTR) system_error_ = errno;
    descriptor_ = -1;
    unnamed_ = false;
    final_path_.clear();
    return Published::Done;
}

void TextFile::Abandon() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    unnamed_ = false;
    if (!temporary_path_.empty()) ::unlink(Native(temporary_path_).c_str());
    temporary_path_.clear();
}

}  // namespace quillmark
