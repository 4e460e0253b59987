// Temporary files for embedded documents. A name is only handed out once an
// exclusive create has made the file, so it can never be one that already
// existed, even with other processes picking names in the same folder.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "contracts/caldrun.h"
#include "runtime/caldrun/files/os_file.h"
#include "runtime/caldrun/files/path_text.h"

namespace os = caldrun::os;

namespace {

// Names taken by other files are skipped; this many in a row means the folder
// is not usable rather than unlucky.
constexpr int kAttempts = 1000;

// Starts from the clock so that a new process does not walk the names an
// earlier one left behind.
std::atomic<uint64_t> name_counter{
    static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
    static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())};

// Spreads consecutive counter values over the whole name space.
[[nodiscard]] uint64_t MixBits(uint64_t value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ULL;
    value ^= value >> 33;
    return value;
}

[[nodiscard]] int32_t CreateTempFileIn(const char* folder, size_t folder_length, char* buffer) {
    if (buffer == nullptr) return 0;
    buffer[0] = '\0';
    char folder_text[QM_PATH_CAPACITY];
    if (folder_length >= QM_PATH_CAPACITY) return 0;
    std::memcpy(folder_text, folder, folder_length);
    folder_text[folder_length] = '\0';
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "qm%012llx.tmp",
                      static_cast<unsigned long long>(MixBits(name_counter.fetch_add(1)) & 0xffffffffffffULL));
        if (!caldrun::JoinIntoPathField(buffer, folder_text, name, nullptr)) return 0;
        switch (os::CreateNewEmptyFile(buffer)) {
            case os::CreateOutcome::Created:
                return 1;
            case os::CreateOutcome::NameTaken:
                continue;
            case os::CreateOutcome::Failed:
                buffer[0] = '\0';
                return 0;
        }
    }
    buffer[0] = '\0';
    return 0;
}

}  // namespace

extern "C" {

int32_t QM_CALL CdrTempName(char* buffer) {
    char folder[QM_PATH_CAPACITY];
    if (!os::TemporaryFolder(folder)) {
        if (buffer != nullptr) buffer[0] = '\0';
        return 0;
    }
    return CreateTempFileIn(folder, std::strlen(folder), buffer);
}

int32_t QM_CALL CdrTempNameBeside(const char* path, char* buffer) {
    std::ptrdiff_t length = caldrun::FittingPathLength(path);
    if (length < 0) {
        if (buffer != nullptr) buffer[0] = '\0';
        return 0;
    }
    // The folder part keeps its separator; a bare name means the current folder.
    std::ptrdiff_t folder_length = length;
    while (folder_length > 0 && !os::IsPathSeparator(path[folder_length - 1])) --folder_length;
    return CreateTempFileIn(path, static_cast<size_t>(folder_length), buffer);
}

void QM_CALL CdrDeleteFile(const char* path) {
    if (caldrun::FittingPathLength(path) >= 0) os::DeleteFileAt(path);
}

}  // extern "C"
