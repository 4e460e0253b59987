#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "contracts/held_descriptor.h"
#include "runtime/caldrun/files/os_file.h"
#include "runtime/caldrun/files/path_text.h"

namespace caldrun::os {

namespace {

[[nodiscard]] int OpenRetrying(const char* path, int flags) {
    int fd;
    do fd = ::open(path, flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Whether a descriptor is a regular file (errno EINVAL when not), and its size.
[[nodiscard]] bool IsRegularFile(int fd, off_t* size = nullptr) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return false;
    }
    if (size != nullptr) *size = info.st_size;
    return true;
}

// Keeps a descriptor only when it is a regular file, and gives its size.
// O_NONBLOCK, with which it was opened so that a FIFO without a writer could
// not stall the open, has no effect on a regular file and is left set.
[[nodiscard]] FileHandle OnlyRegularFile(int fd, off_t* size = nullptr) {
    if (fd < 0) return kNoFile;
    if (!IsRegularFile(fd, size)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return kNoFile;
    }
    return fd;
}

}  // namespace

FileHandle OpenForReading(const char* path, bool& borrowed) {
    borrowed = false;
    // A descriptor this process holds open for reading is read as it is, not
    // copied: a copy takes and gives back a slot of the descriptor table,
    // under a lock all threads of the process share. Its alias names the file
    // only while the owner holds it, and a reader closes what it opened
    // within the call that opened it, before the owner closes its own. Every
    // read here gives its offset, so the shared position is never used.
    if (const int held = QmDescriptorNamedBy(path); held >= 0) {
        const int flags = ::fcntl(held, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) != O_WRONLY) {
            if (!IsRegularFile(held)) return kNoFile;
            borrowed = true;
            return held;
        }
    }
    return OnlyRegularFile(OpenRetrying(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

// Emptied only once it is known to be a regular file of ours to write. A file
// that is empty already (a new one, or a temporary name just taken) is left
// alone: truncating it would make ext4 write its data out at close, and a
// temporary file unlinked soon after would then wait for that write and for
// the freeing of its blocks.
FileHandle CreateOrTruncate(const char* path) {
    off_t size = 0;
    const FileHandle file =
        OnlyRegularFile(OpenRetrying(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC), &size);
    if (file == kNoFile) return kNoFile;
    if (size != 0 && ::ftruncate(static_cast<int>(file), 0) != 0) {
        ::close(static_cast<int>(file));
        return kNoFile;
    }
    return file;
}

CreateOutcome CreateNewEmptyFile(const char* path) {
    int fd;
    do fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno == EEXIST ? CreateOutcome::NameTaken : CreateOutcome::Failed;
    ::close(fd);
    return CreateOutcome::Created;
}

namespace {

[[nodiscard]] int OpenUnnamed(const char* folder) {
    int fd = -1;
#if defined(O_TMPFILE)
    do fd = ::open(folder[0] == '\0' ? "." : folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    // A file system without unnamed files: one in memory instead. A folder
    // that is missing or full stays a failure.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
#endif
#if defined(__linux__)
    fd = ::memfd_create("qm-embedded", MFD_CLOEXEC);
#else
    (void)folder;
    errno = EOPNOTSUPP;
#endif
    return fd;
}

}  // namespace

CreateOutcome CreateVanishingFile(const char* folder, const char*, FileHandle* file, char* alias_field) {
    *file = kNoFile;
    const int fd = OpenUnnamed(folder);
    if (fd < 0) return CreateOutcome::Failed;
    char number[16];
    std::snprintf(number, sizeof number, "%d", fd);
    if (!JoinIntoPathField(alias_field, "/proc/self/fd/", number, nullptr)) {
        ::close(fd);
        errno = ENAMETOOLONG;
        return CreateOutcome::Failed;
    }
    *file = fd;
    return CreateOutcome::Created;
}

void CloseFile(FileHandle file) { ::close(static_cast<int>(file)); }

void DeleteFileAt(const char* path) { ::unlink(path); }

bool SameFile(const char* first, const char* second) {
    struct stat a {
    }, b{};
    return ::stat(first, &a) == 0 && ::stat(second, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int32_t LastError() { return errno != 0 ? errno : EIO; }

int64_t ReadAt(FileHandle file, int64_t offset, void* buffer, size_t size) {
    ssize_t got;
    do got = ::pread(static_cast<int>(file), buffer, size, static_cast<off_t>(offset));
    while (got < 0 && errno == EINTR);
    return got;
}

bool WriteAll(FileHandle file, const void* bytes, size_t size) {
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t put = ::write(static_cast<int>(file), next, size);
        if (put < 0 && errno == EINTR) continue;
        if (put == 0) errno = EIO;
        if (put <= 0) return false;
        next += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

int64_t FileSize(FileHandle file) {
    struct stat info {};
    return ::fstat(static_cast<int>(file), &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
}

int64_t SeekFile(FileHandle file, int64_t offset, SeekOrigin origin) {
    int whence = origin == SeekOrigin::Start ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    return ::lseek(static_cast<int>(file), static_cast<off_t>(offset), whence);
}

bool TemporaryFolder(char* field) {
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || folder[0] == '\0') folder = "/tmp";
    const char* separator = folder[std::strlen(folder) - 1] == '/' ? "" : "/";
    return JoinIntoPathField(field, folder, separator, nullptr);
}

bool IsPathSeparator(char c) { return c == '/'; }

}  // namespace caldrun::os
