#include "dispatcher/document_start.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "contracts/caldrun.h"
#include "contracts/held_descriptor.h"
#include "contracts/result_codes.h"
#include "contracts/system_error.h"

namespace drovix {

namespace {

inline constexpr size_t kSignatureOffset = 4;
inline constexpr char kSignature[] = "BOBO";
inline constexpr size_t kSignatureLength = sizeof(kSignature) - 1;
inline constexpr size_t kReadStep = 64 * 1024;

// Looks no further than the terminator, so a short text is never read past.
[[nodiscard]] bool FitsPathField(const char* path) {
    if (path == nullptr) return false;
    for (size_t length = 0; length < QM_PATH_CAPACITY; ++length) {
        if (path[length] == '\0') return true;
    }
    return false;
}

[[nodiscard]] bool IsMissingFile(int32_t error) {
#if defined(_WIN32)
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
#else
    return error == ENOENT;
#endif
}

}  // namespace

int32_t DocumentFile::Open(const char* path) {
    file_.reset();
    descriptor_ = -1;
    position_ = 0;
    if (!FitsPathField(path)) return QM_ERR_CANT_DETECT_FILE;
#if defined(__linux__)
    // A descriptor open for reading is read as it is; any other (closed,
    // write-only) is left to the runtime, which says what is wrong with it.
    if (const int descriptor = QmDescriptorNamedBy(path); descriptor >= 0) {
        const int flags = ::fcntl(descriptor, F_GETFL);
        struct stat info {};
        if (flags >= 0 && (flags & O_ACCMODE) != O_WRONLY && ::fstat(descriptor, &info) == 0) {
            // As the runtime does, only a regular file is read.
            if (!S_ISREG(info.st_mode)) return QM_ERR_CANT_OPEN;
            descriptor_ = descriptor;
            size_ = static_cast<uint64_t>(info.st_size);
            return QM_OK;
        }
    }
#endif
    // Caldrun opens regular files only and never waits on a FIFO or device,
    // so such a path fails here at once instead of stalling a whole run.
    QmSetSystemError(0);
    file_.reset(CdrOpenFile(path, "rb"));
    if (!file_) return IsMissingFile(QmSystemError()) ? QM_ERR_FILE_NOT_FOUND : QM_ERR_CANT_OPEN;
    return QM_OK;
}

size_t DocumentFile::ReadAt(size_t at, uint8_t* bytes, size_t count) {
    if (count == 0) return 0;
#if defined(__linux__)
    if (descriptor_ >= 0) {
        // A regular file comes whole but for its end.
        ssize_t got = 0;
        do got = ::pread(descriptor_, bytes, count, static_cast<off_t>(at));
        while (got < 0 && errno == EINTR);
        return got > 0 ? static_cast<size_t>(got) : 0;
    }
#endif
    if (!file_ || at > INT32_MAX || count > INT32_MAX) return 0;
    constexpr int32_t kSeekFromStart = 0;
    if (at != position_ && CdrSeek(file_.get(), static_cast<int32_t>(at), kSeekFromStart) != 0) return 0;
    const int32_t got = CdrRead(bytes, 1, static_cast<int32_t>(count), file_.get());
    const size_t arrived = got > 0 ? static_cast<size_t>(got) : 0;
    position_ = at + arrived;
    return arrived;
}

bool DocumentFile::Holds(size_t end) {
    if (descriptor_ >= 0) return end <= size_;
    if (!file_ || end > INT32_MAX) return false;
    // A seek to end bytes before the file's end fails when it holds fewer.
    constexpr int32_t kSeekFromEnd = 2;
    position_ = SIZE_MAX;  // wherever the seek left it
    return CdrSeek(file_.get(), -static_cast<int32_t>(end), kSeekFromEnd) == 0;
}

bool HasSignature(const uint8_t* bytes, size_t count) {
    return count >= kSignatureOffset + kSignatureLength &&
           std::memcmp(bytes + kSignatureOffset, kSignature, kSignatureLength) == 0;
}

int32_t RecogniseDocument(const char* path, size_t max_bytes, Bytes& start) {
    start.clear();
    DocumentFile file;
    if (const int32_t result = file.Open(path); result != QM_OK) return result;
    // Grows as the bytes arrive: a small document costs only its own size.
    while (start.size() < max_bytes) {
        const size_t had = start.size();
        const size_t step = std::min(kReadStep, max_bytes - had);
        start.resize(had + step);
        const size_t got = file.ReadAt(had, start.data() + had, step);
        start.resize(had + got);
        if (got < step) break;
    }
    if (HasSignature(start.data(), start.size())) return QM_OK;
    start.clear();
    return QM_ERR_CANT_DETECT_FILE;
}

}  // namespace drovix
