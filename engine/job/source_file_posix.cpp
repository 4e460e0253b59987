/*
 * Opens a document read-only, or copies standard input into a nameless file, and gives the reader
 * an alias of the open descriptor. Both ways in end alike: Examine fills the identity and size,
 * the first byte is marked as unread and the alias is built from the descriptor's number. The
 * alias holds only while the descriptor is open, so the object must outlive the reader's use of
 * the path.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "engine/job/source_file.h"
#include "engine/platform/code_page.h"
#include "engine/platform/long_paths_posix.h"

namespace quillmark {

SourceFile::~SourceFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

namespace {

// The kind and identity of the file open at descriptor.
bool Examine(int descriptor, platform::FileId& id, uint64_t& size, bool& regular) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) return false;
    regular = S_ISREG(info.st_mode);
    id = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

}  // namespace

// The capacity plays no part here, as the alias stays short whatever the length of path.
SourceFile::Problem SourceFile::Open(const std::wstring& path, size_t) {
    const std::string native = platform::ToFileNameBytes(path);
    descriptor_ = platform::OpenPath(native, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor_ < 0) {
        // Saved before StatPath, which may change errno.
        error_number_ = errno;
        if (error_number_ == ENOENT) return Problem::Missing;
        // A socket cannot be opened at all.
        struct stat info {};
        const bool regular = !platform::StatPath(native, info) || S_ISREG(info.st_mode);
        return regular ? Problem::CannotOpen : Problem::NotRegular;
    }
    bool regular = false;
    if (!Examine(descriptor_, id_, size_, regular)) {
        error_number_ = errno;
        return Problem::CannotOpen;
    }
    if (!regular) return Problem::NotRegular;
    first_byte_ = kFirstByteUnread;
    reader_path_ = "/proc/self/fd/" + std::to_string(descriptor_);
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
    // After a failed write the loop still reads the input to its end but writes no more.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        copied = copied && std::fwrite(buffer, 1, got, copy) == got;
    // Without the flush, bytes still in the stream's buffer would be missing from the size Examine
    // takes.
    copied = copied && !std::ferror(stdin) && std::fflush(copy) == 0;
    // The duplicate keeps the nameless file alive past fclose.
    if (copied) descriptor_ = ::dup(::fileno(copy));
    error_number_ = errno;
    std::fclose(copy);
    bool regular = false;
    if (!copied || descriptor_ < 0 || !Examine(descriptor_, id_, size_, regular)) return Problem::CannotOpen;
    first_byte_ = kFirstByteUnread;
    reader_path_ = "/proc/self/fd/" + std::to_string(descriptor_);
    return Problem::None;
}

int SourceFile::FirstByte() const {
    if (first_byte_ == kFirstByteUnread) {
        uint8_t first = 0;
        // pread takes offset 0 whatever the descriptor's position, which after OpenStandardInput
        // is the end of the copy. An empty file gives -1.
        first_byte_ = ::pread(descriptor_, &first, 1, 0) == 1 ? first : -1;
    }
    return first_byte_;
}

}  // namespace quillmark
