// The filter's debug log: a plain text file beside the output, written only
// when the caller's flags ask for it.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "contracts/caldrun.h"
#include "contracts/records.h"
#include "runtime/caldrun/files/path_text.h"

struct CdrLogRec {
    CdrFile file;
};

namespace {

[[nodiscard]] bool LoggingRequested(uint32_t flags) { return (flags & QM_FLAG_DEBUG_LOG) != 0; }

}  // namespace

extern "C" {

void QM_CALL CdrLogPath(const char* base_path, const char* suffix, char* buffer) {
    if (buffer == nullptr) return;
    if (base_path == nullptr) {
        buffer[0] = '\0';
        return;
    }
    (void)caldrun::JoinIntoPathField(buffer, base_path, suffix, ".log");
}

CdrLog QM_CALL CdrOpenLog(uint32_t flags, const char* log_path) {
    if (!LoggingRequested(flags)) return nullptr;
    auto* log = static_cast<CdrLogRec*>(std::malloc(sizeof(CdrLogRec)));
    if (log == nullptr) return nullptr;
    log->file = CdrOpenFile(log_path, "wb");
    if (log->file == nullptr) {
        std::free(log);
        return nullptr;
    }
    return log;
}

void QM_CALL CdrWriteLog(uint32_t flags, CdrLog log, const char* text, int32_t /*reserved*/) {
    if (!LoggingRequested(flags) || log == nullptr || text == nullptr) return;
    size_t length = std::strlen(text);
    // A log line that cannot be written is not worth failing an extraction for.
    while (length > 0) {
        int32_t piece = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
        int32_t written = CdrWrite(text, 1, piece, log->file);
        if (written < 1) return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void QM_CALL CdrCloseLog(uint32_t /*flags*/, CdrLog log) {
    // Closed whatever the flags say: an open log is a file to release.
    if (log == nullptr) return;
    CdrCloseFile(log->file);
    std::free(log);
}

}  // extern "C"
