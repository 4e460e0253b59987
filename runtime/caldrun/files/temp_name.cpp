// Temporary files for embedded documents. A name is only handed out once an
// exclusive create has made the file, so it can never be one that already
// existed, even with other processes picking names in the same folder.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "contracts/caldrun.h"
#include "runtime/caldrun/files/file_record.h"
#include "runtime/caldrun/files/os_file.h"
#include "runtime/caldrun/files/path_text.h"

namespace os = caldrun::os;

namespace {

// Names taken by other files are skipped; this many in a row means the folder
// is not usable rather than unlucky.
constexpr int kAttempts = 1000;

// Starts from the clock so that a new process does not walk the names an
// earlier one left behind.
std::atomic<uint64_t> name_counter{static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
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

constexpr size_t kNameCapacity = 32;

void NextName(char* name) {
    std::snprintf(name, kNameCapacity, "qm%012llx.tmp",
                  static_cast<unsigned long long>(MixBits(name_counter.fetch_add(1)) & 0xffffffffffffULL));
}

[[nodiscard]] int32_t CreateTempFileIn(const char* folder, char* buffer) {
    if (buffer == nullptr) return 0;
    buffer[0] = '\0';
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        char name[kNameCapacity];
        NextName(name);
        if (!caldrun::JoinIntoPathField(buffer, folder, name, nullptr)) return 0;
        switch (os::CreateNewEmptyFile(buffer)) {
            case os::CreateOutcome::Created: return 1;
            case os::CreateOutcome::NameTaken: continue;
            case os::CreateOutcome::Failed: buffer[0] = '\0'; return 0;
        }
    }
    buffer[0] = '\0';
    return 0;
}

// The folder part of path with its separator, into a path field; a bare
// name means the current folder. False when path does not fit.
[[nodiscard]] bool FolderOf(const char* path, char* field) {
    std::ptrdiff_t length = caldrun::FittingPathLength(path);
    if (length < 0) return false;
    while (length > 0 && !os::IsPathSeparator(path[length - 1])) --length;
    std::memcpy(field, path, static_cast<size_t>(length));
    field[length] = '\0';
    return true;
}

}  // namespace

extern "C" {

CdrFile QM_CALL CdrOpenTempFile(const char* beside_path, char* alias) {
    if (alias == nullptr) return nullptr;
    alias[0] = '\0';
    char folder[QM_PATH_CAPACITY];
    if (beside_path != nullptr ? !FolderOf(beside_path, folder) : !os::TemporaryFolder(folder)) return nullptr;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        char name[kNameCapacity];
        NextName(name);
        os::FileHandle file = os::kNoFile;
        switch (os::CreateVanishingFile(folder, name, &file, alias)) {
            case os::CreateOutcome::Created:
                if (CdrFile adopted = caldrun::AdoptFileForWriting(file); adopted != nullptr) return adopted;
                alias[0] = '\0';
                return nullptr;
            case os::CreateOutcome::NameTaken: continue;
            case os::CreateOutcome::Failed: alias[0] = '\0'; return nullptr;
        }
    }
    alias[0] = '\0';
    return nullptr;
}

int32_t QM_CALL CdrTempName(char* buffer) {
    char folder[QM_PATH_CAPACITY];
    if (!os::TemporaryFolder(folder)) {
        if (buffer != nullptr) buffer[0] = '\0';
        return 0;
    }
    return CreateTempFileIn(folder, buffer);
}

int32_t QM_CALL CdrTempNameBeside(const char* path, char* buffer) {
    char folder[QM_PATH_CAPACITY];
    if (!FolderOf(path, folder)) {
        if (buffer != nullptr) buffer[0] = '\0';
        return 0;
    }
    return CreateTempFileIn(folder, buffer);
}

void QM_CALL CdrDeleteFile(const char* path) {
    if (caldrun::FittingPathLength(path) >= 0) os::DeleteFileAt(path);
}

}  // extern "C"
