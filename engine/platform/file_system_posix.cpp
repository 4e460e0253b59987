/*
 * Carries out the file services with POSIX calls. Wide paths pass through Native to become the
 * bytes the system takes, and names found by ListFolder come back through FromSystemCodePage.
 * CreateNewFile hands out the device and inode of the file it made, and RemoveOwnFile compares
 * them before it unlinks. Errors stay in errno, so LastSystemError must be read before another
 * call changes it.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"

namespace quillmark::platform {

namespace {

std::string Native(const std::wstring& path) { return ToFileNameBytes(path); }

FileId IdOf(const struct stat& info) {
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace

bool FileExists(const std::wstring& path) {
    struct stat info {};
    // stat follows links, so a link whose target is gone counts as missing.
    return ::stat(Native(path).c_str(), &info) == 0;
}

bool IsSameFile(const std::wstring& a, const std::wstring& b) {
    struct stat first {}, second {};
    return ::stat(Native(a).c_str(), &first) == 0 && ::stat(Native(b).c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsFolder(const std::wstring& path) {
    struct stat info {};
    return ::stat(Native(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ListFolder(const std::wstring& folder, std::vector<FolderItem>& items) {
    const std::string native = Native(folder);
    DIR* listing = ::opendir(native.c_str());
    if (listing == nullptr) return false;
    const std::string prefix = Native(WithTrailingSeparator(folder));
    while (const dirent* item = ::readdir(listing)) {
        const std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        // The listing says what most entries are; only links and file
        // systems that do not say need a stat.
        bool is_folder = item->d_type == DT_DIR;
        bool is_regular_file = item->d_type == DT_REG;
        if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
            struct stat info {};
            // A dangling link fails here and is listed as neither folder nor regular file.
            const bool known = ::stat((prefix + name).c_str(), &info) == 0;
            is_folder = known && S_ISDIR(info.st_mode);
            is_regular_file = known && S_ISREG(info.st_mode);
        }
        items.push_back({FromSystemCodePage(name), is_folder, is_regular_file});
    }
    ::closedir(listing);
    return true;
}

bool MoveIntoPlace(const std::wstring& from, const std::wstring& to) {
    return std::rename(Native(from).c_str(), Native(to).c_str()) == 0;
}

void RemoveFile(const std::wstring& path) { ::unlink(Native(path).c_str()); }

CreateResult CreateNewFile(const std::wstring& path, FileId& id) {
    int fd;
    // O_EXCL makes the existence check and the creation one step. The open is repeated when a
    // signal interrupts it.
    do fd = ::open(Native(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno == EEXIST ? CreateResult::NameTaken : CreateResult::Failed;
    struct stat info {};
    // Asks the descriptor, not the path, so the identity belongs to the file just created even if
    // the name has changed hands.
    const bool known = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (!known) {
        RemoveFile(path);
        return CreateResult::Failed;
    }
    id = IdOf(info);
    return CreateResult::Created;
}

void RemoveOwnFile(const std::wstring& path, const FileId& id) {
    const std::string native = Native(path);
    struct stat info {};
    // lstat looks at a link itself, so a link now under this name does not pass for the file it
    // points to.
    if (::lstat(native.c_str(), &info) == 0 && IdOf(info) == id) ::unlink(native.c_str());
}

int32_t LastSystemError() { return errno; }

bool IsNoSpaceError(int32_t system_error) { return system_error == ENOSPC || system_error == EDQUOT; }

std::string NativePath(const std::wstring& path) { return Native(path); }

// Takes a path converted beforehand, because the conversion allocates memory, which a signal
// handler must not do.
void RemoveNativeFile(const char* path) noexcept { ::unlink(path); }

}  // namespace quillmark::platform
