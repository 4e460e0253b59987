/*
 * Places the log of a stream extraction and merges the log of an embedded document into the outer
 * one. The merge finds the embedded log by deriving its path again with the function the stream
 * export used to name it, so both must keep using the same derivation.
 */
#include "filter/core/debug_log.h"

#include <cstring>

namespace {

[[nodiscard]] bool IsPathSeparator(char c) {
#if defined(_WIN32)
    return c == '\\' || c == '/' || c == ':';
#else
    return c == '/';
#endif
}

// The length of path's folder part, its last separator included.
[[nodiscard]] size_t FolderLength(const char* path) {
    // "/tmp/a.txt" gives 5; a bare "a.txt" gives 0.
    size_t length = std::strlen(path);
    while (length > 0 && !IsPathSeparator(path[length - 1])) --length;
    return length;
}

}  // namespace

bool StreamLogBase(const char* source_path, char* base) {
    base[0] = '\0';
    // Caldrun knows the temporary folder only through the names it makes there.
    char placeholder[QM_PATH_CAPACITY] = {};
    if (CdrTempName(placeholder) == 0) return false;
    CdrDeleteFile(placeholder);
    const size_t folder_length = FolderLength(placeholder);
    const char* name = source_path + FolderLength(source_path);
    // Equality is refused as well, because the terminating zero copied below needs a byte.
    if (folder_length + std::strlen(name) >= QM_PATH_CAPACITY) return false;
    std::memcpy(base, placeholder, folder_length);
    std::memcpy(base + folder_length, name, std::strlen(name) + 1);
    return true;
}

void TakeInEmbeddedLog(FilterContext* context, const char* document_path) {
    if (!LogRequested(context)) return;
    char base[QM_PATH_CAPACITY] = {};
    char embedded_log[QM_PATH_CAPACITY] = {};
    if (!StreamLogBase(document_path, base)) return;
    CdrLogPath(base, "", embedded_log);
    if (embedded_log[0] == '\0') return;
    if (CdrFile file = CdrOpenFile(embedded_log, "rb"); file != nullptr) {
        if (context->log != nullptr) {
            char piece[4096];
            // Reads one byte less than the array holds, leaving room for the zero LogText needs.
            for (int32_t got; (got = CdrRead(piece, 1, sizeof piece - 1, file)) > 0;) {
                piece[got] = '\0';
                LogText(context, piece);
            }
        }
        CdrCloseFile(file);
    }
    // Reached even when the log could not be opened or this extraction has none open.
    CdrDeleteFile(embedded_log);
}
