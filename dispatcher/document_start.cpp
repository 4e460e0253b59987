#include "dispatcher/document_start.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "contracts/platform.h"
#include "contracts/result_codes.h"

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

[[nodiscard]] bool HasSignature(const Bytes& start) {
    return start.size() >= kSignatureOffset + kSignatureLength &&
           std::memcmp(start.data() + kSignatureOffset, kSignature, kSignatureLength) == 0;
}

}  // namespace

int32_t RecogniseDocument(const char* path, size_t max_bytes, Bytes& start) {
    start.clear();
    if (!FitsPathField(path)) return QM_ERR_CANT_DETECT_FILE;
    errno = 0;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return errno == ENOENT ? QM_ERR_FILE_NOT_FOUND : QM_ERR_CANT_DETECT_FILE;
    // Grows as the bytes arrive: a small document costs only its own size.
    while (start.size() < max_bytes) {
        const size_t had = start.size();
        const size_t step = std::min(kReadStep, max_bytes - had);
        start.resize(had + step);
        const size_t got = std::fread(start.data() + had, 1, step, file);
        start.resize(had + got);
        if (got < step) break;
    }
    std::fclose(file);
    if (HasSignature(start)) return QM_OK;
    start.clear();
    return QM_ERR_CANT_DETECT_FILE;
}

}  // namespace drovix
