/*
 * Carries out the command line's file work with POSIX calls: exclusive creation, flushing and
 * renaming for text files, opening and checking documents, and listing folders. Wide paths are
 * turned into file name bytes by Native just before a system call. The steps functions report
 * failure through errno, which OutputFile reads straight afterwards, so cleanup calls must not
 * overwrite it. A SourceFile keeps its descriptor open until it is destroyed, because the reader
 * path on Linux names that descriptor and not the file.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "cli/file_steps.h"
#include "cli/files.h"
#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"

namespace quillmark::cli {

namespace {

std::string Native(const std::wstring& path) { return platform::ToFileNameBytes(path); }

}  // namespace

namespace steps {

int CreateExclusive(const std::wstring& path) {
    // O_EXCL makes an existing name fail with EEXIST, which OutputFile::Create takes as the sign
    // to try another temporary name. The mode 0666 is cut down by the user's umask.
    return ::open(Native(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool FlushAndClose(int descriptor, bool to_disk) {
    const bool synced = !to_disk || ::fdatasync(descriptor) == 0 || errno == EINVAL;  // EINVAL: a file system without it
    // Kept because close may set errno itself; the earlier sync failure is the one to report. The
    // descriptor is closed on either outcome.
    const int sync_error = errno;
    const bool closed = ::close(descriptor) == 0;
    if (!synced) errno = sync_error;
    return synced && closed;
}

void Close(int descriptor) { ::close(descriptor); }

int64_t WriteSome(int descriptor, const char* bytes, size_t length) {
    // A signal that arrives before any byte is written gives EINTR, and the call is repeated. A
    // short count goes back as it is: WriteAll sends the rest.
    for (;;) {
        const ssize_t written = ::write(descriptor, bytes, length);
        if (written >= 0 || errno != EINTR) return written;
    }
}

bool MoveOver(const std::wstring& from, const std::wstring& to) {
    // rename replaces the target atomically but cannot cross file systems, which is why the
    // temporary file is made beside the final one.
    return ::rename(Native(from).c_str(), Native(to).c_str()) == 0;
}

void Remove(const std::wstring& path) { ::unlink(Native(path).c_str()); }

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

uint64_t Ticks() { return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()); }

}  // namespace steps

SourceFile::~SourceFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

SourceFile::Problem SourceFile::Open(const std::wstring& path) {
    descriptor_ = ::open(Native(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat info {};
    // The open's errno is saved before stat can change it. If stat fails too, the answer is
    // CannotOpen with that first error; NotRegular needs a successful stat that shows something
    // else.
    if (descriptor_ < 0) {
        error_number_ = errno;
        if (error_number_ == ENOENT) return Problem::Missing;
        // A socket cannot be opened at all.
        const bool regular = ::stat(Native(path).c_str(), &info) != 0 || S_ISREG(info.st_mode);
        return regular ? Problem::CannotOpen : Problem::NotRegular;
    }
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // name is given to another meanwhile.
    if (::fstat(descriptor_, &info) != 0) {
        error_number_ = errno;
        return Problem::CannotOpen;
    }
    if (!S_ISREG(info.st_mode)) return Problem::NotRegular;
    uint8_t first = 0;
    // pread leaves the file offset alone. An empty document yields no byte, and first_byte_ stays
    // -1.
    if (::pread(descriptor_, &first, 1, 0) == 1) first_byte_ = first;
#if defined(__linux__)
    // Descriptor 5 gives "/proc/self/fd/5", a name that works only in this process and only while
    // the descriptor is open.
    reader_path_ = "/proc/self/fd/" + std::to_string(descriptor_);
#else
    if (const auto native = platform::ToSystemCodePage(path, 260)) reader_path_ = *native;
#endif
    return Problem::None;
}

SourceFile::Problem SourceFile::OpenStandardInput() {
    // A file without a name: it goes when its descriptor is closed.
    std::FILE* copy = std::tmpfile();
    if (copy == nullptr) {
        error_number_ = errno;
        return Problem::CannotOpen;
    }
    char buffer[65536];
    bool copied = true;
    // After a failed write the input is still read to its end, but nothing more is written.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        copied = copied && std::fwrite(buffer, 1, got, copy) == got;
    // The flush must come before the descriptor is used: pread and the reader see only what has
    // left the stdio buffer.
    copied = copied && !std::ferror(stdin) && std::fflush(copy) == 0;
    // The duplicate keeps the unnamed file alive when fclose closes the original descriptor.
    if (copied) descriptor_ = ::dup(::fileno(copy));
    error_number_ = errno;
    std::fclose(copy);
    if (!copied || descriptor_ < 0) return Problem::CannotOpen;
    uint8_t first = 0;
    if (::pread(descriptor_, &first, 1, 0) == 1) first_byte_ = first;
    reader_path_ = "/proc/self/fd/" + std::to_string(descriptor_);
    return Problem::None;
}

bool ListEntries(const std::wstring& folder, std::vector<FolderEntry>& entries, int& error_number) {
    const int folder_descriptor = ::open(Native(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On success the listing owns the descriptor, and closedir closes it; only when fdopendir
    // fails must it be closed by hand.
    DIR* listing = folder_descriptor >= 0 ? ::fdopendir(folder_descriptor) : nullptr;
    if (listing == nullptr) {
        error_number = errno;
        if (folder_descriptor >= 0) ::close(folder_descriptor);
        return false;
    }
    while (const dirent* item = ::readdir(listing)) {
        const std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        EntryType type = item->d_type == DT_REG ? EntryType::File : item->d_type == DT_DIR ? EntryType::Folder : EntryType::Other;
        // Flags of 0 make fstatat follow the link, with the name taken relative to the open
        // folder. A link that leads nowhere becomes Other.
        if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
            struct stat info {};
            type = ::fstatat(folder_descriptor, item->d_name, &info, 0) != 0 ? EntryType::Other
                   : S_ISREG(info.st_mode)                                 ? EntryType::File
                   : S_ISDIR(info.st_mode)                                 ? EntryType::Folder
                                                                           : EntryType::Other;
        }
        entries.push_back({platform::FromSystemCodePage(name), type});
    }
    ::closedir(listing);
    return true;
}

bool IdentifyFolder(const std::wstring& folder, FolderIdentity& identity) {
    struct stat info {};
    if (::stat(Native(folder).c_str(), &info) != 0) return false;
    // Device and inode together: inode numbers repeat from one file system to another.
    identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    return true;
}

PathKind KindOfPath(const std::wstring& path) {
    struct stat info {};
    // Every failure of stat counts as Missing, a link without a target or a folder that may not be
    // searched included.
    if (::stat(Native(path).c_str(), &info) != 0) return PathKind::Missing;
    return S_ISREG(info.st_mode) ? PathKind::File : S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::Other;
}

std::FILE* OpenStream(const std::wstring& path, const char* mode) { return std::fopen(Native(path).c_str(), mode); }

bool MakeFolders(const std::wstring& folder, int& error_number) {
    std::error_code error;
    // The return value is no use as a success sign, since it is false for a folder that already
    // exists; the error code decides.
    std::filesystem::create_directories(std::filesystem::path(Native(folder)), error);
    error_number = error.value();
    return !error;
}

}  // namespace quillmark::cli
