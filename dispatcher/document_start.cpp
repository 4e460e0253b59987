#include "dispatcher/document_start.h"

#include <algorithm>
#include <cstring>

#include "contracts/caldrun.h"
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

int32_t OpenDocument(const char* path, OpenFile& file) {
    file.reset();
    if (!FitsPathField(path)) return QM_ERR_CANT_DETECT_FILE;
    // Caldrun opens regular files only and never waits on a FIFO or device,
    // so such a path fails here at once instead of stalling a whole run.
    QmSetSystemError(0);
    file.reset(CdrOpenFile(path, "rb"));
    if (!file) return IsMissingFile(QmSystemError()) ? QM_ERR_FILE_NOT_FOUND : QM_ERR_CANT_OPEN;
    return QM_OK;
}

bool HasSignature(const uint8_t* bytes, size_t count) {
    return count >= kSignatureOffset + kSignatureLength &&
           std::memcmp(bytes + kSignatureOffset, kSignature, kSignatureLength) == 0;
}

int32_t RecogniseDocument(const char* path, size_t max_bytes, Bytes& start) {
    start.clear();
    OpenFile file;
    if (const int32_t result = OpenDocument(path, file); result != QM_OK) return result;
    // Grows as the bytes arrive: a small document costs only its own size.
    while (start.size() < max_bytes) {
        const size_t had = start.size();
        const size_t step = std::min(kReadStep, max_bytes - had);
        start.resize(had + step);
        const int32_t got = CdrRead(start.data() + had, 1, static_cast<int32_t>(step), file.get());
        start.resize(had + (got > 0 ? static_cast<size_t>(got) : 0));
        if (got < static_cast<int32_t>(step)) break;
    }
    if (HasSignature(start.data(), start.size())) return QM_OK;
    start.clear();
    return QM_ERR_CANT_DETECT_FILE;
}

}  // namespace drovix
