#include <windows.h>

#include "contracts/platform.h"
#include "runtime/caldrun/files/os_file.h"
#include "runtime/caldrun/files/path_text.h"

namespace caldrun::os {

namespace {

[[nodiscard]] HANDLE ToHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

[[nodiscard]] FileHandle FromHandle(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(handle);
}

// Large transfers go in pieces that fit the DWORD counts of the Win32 calls.
constexpr size_t kLargestPiece = 1u << 30;

// Only files on a disk: pipes and character devices (CON, NUL, COM1) are
// refused. (A folder never opens without FILE_FLAG_BACKUP_SEMANTICS.)
[[nodiscard]] FileHandle OnlyFileOnDisk(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE) return kNoFile;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        SetLastError(ERROR_INVALID_PARAMETER);
        return kNoFile;
    }
    return FromHandle(handle);
}

[[nodiscard]] bool IsReparsePoint(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    return !GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace

FileHandle OpenForReading(const char* path, bool& borrowed) {
    borrowed = false;
    return OnlyFileOnDisk(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Opened as the reparse point itself. A file that was there already is
// refused when it is a reparse point (it could send the bytes elsewhere) and
// emptied only once it is known to be a plain file; a new one is ours as made.
FileHandle CreateOrTruncate(const char* path) {
    const FileHandle file = OnlyFileOnDisk(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file == kNoFile || GetLastError() != ERROR_ALREADY_EXISTS) return file;
    if (IsReparsePoint(ToHandle(file)) || !SetEndOfFile(ToHandle(file))) {
        CloseHandle(ToHandle(file));
        SetLastError(ERROR_INVALID_PARAMETER);
        return kNoFile;
    }
    return file;
}

CreateOutcome CreateNewEmptyFile(const char* path) {
    HANDLE handle = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? CreateOutcome::NameTaken
                                                                           : CreateOutcome::Failed;
    }
    CloseHandle(handle);
    return CreateOutcome::Created;
}

CreateOutcome CreateVanishingFile(const char* folder, const char* name, FileHandle* file, char* alias_field) {
    *file = kNoFile;
    if (!JoinIntoPathField(alias_field, folder, name, nullptr)) return CreateOutcome::Failed;
    // Readers of the file share deletion, as OpenForReading does.
    HANDLE handle =
        CreateFileA(alias_field, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        alias_field[0] = '\0';
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? CreateOutcome::NameTaken
                                                                           : CreateOutcome::Failed;
    }
    *file = FromHandle(handle);
    return CreateOutcome::Created;
}

void CloseFile(FileHandle file) { CloseHandle(ToHandle(file)); }

void DeleteFileAt(const char* path) { DeleteFileA(path); }

namespace {

[[nodiscard]] bool FileIdentity(const char* path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known;
}

}  // namespace

bool SameFile(const char* first, const char* second) {
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    return FileIdentity(first, a) && FileIdentity(second, b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

int32_t LastError() {
    const DWORD error = GetLastError();
    return error != 0 ? static_cast<int32_t>(error) : ERROR_WRITE_FAULT;
}

int64_t ReadAt(FileHandle file, int64_t offset, void* buffer, size_t size) {
    DWORD got = 0;
    DWORD wanted = static_cast<DWORD>(size < kLargestPiece ? size : kLargestPiece);
    // On a handle opened for synchronous use, the offset says where the read
    // starts; at or past the end it fails with ERROR_HANDLE_EOF.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset));
    at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
    if (!ReadFile(ToHandle(file), buffer, wanted, &got, &at)) return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return got;
}

bool WriteAll(FileHandle file, const void* bytes, size_t size) {
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        DWORD put = 0;
        DWORD piece = static_cast<DWORD>(size < kLargestPiece ? size : kLargestPiece);
        if (!WriteFile(ToHandle(file), next, piece, &put, nullptr)) return false;
        if (put == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        next += put;
        size -= put;
    }
    return true;
}

int64_t FileSize(FileHandle file) {
    LARGE_INTEGER size;
    return GetFileSizeEx(ToHandle(file), &size) ? size.QuadPart : -1;
}

int64_t SeekFile(FileHandle file, int64_t offset, SeekOrigin origin) {
    DWORD method = origin == SeekOrigin::Start ? FILE_BEGIN : origin == SeekOrigin::Current ? FILE_CURRENT : FILE_END;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    if (!SetFilePointerEx(ToHandle(file), distance, &position, method)) return -1;
    return position.QuadPart;
}

bool TemporaryFolder(char* field) {
    // GetTempPathA gives the folder with its trailing backslash; a result of
    // the field's size or more means it does not fit.
    DWORD length = GetTempPathA(QM_PATH_CAPACITY, field);
    if (length == 0 || length >= QM_PATH_CAPACITY) {
        field[0] = '\0';
        return false;
    }
    return true;
}

bool IsPathSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

}  // namespace caldrun::os
