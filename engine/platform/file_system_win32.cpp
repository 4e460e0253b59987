/*
 * Carries out the file services with wide Win32 calls, so paths need no conversion. FileIdentity
 * opens a path just to read its volume serial number and file index: IsSameFile compares two such
 * results, and RemoveOwnFile compares one with the id CreateNewFile handed out. MoveIntoPlace may
 * sleep between tries, so it can hold up its caller. LastSystemError reads the thread's last
 * error, which later calls may overwrite.
 */
#include <windows.h>

#include "engine/platform/file_system.h"

namespace quillmark::platform {

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

namespace {

// The volume and the file's index on it, which tell one file from another
// (the C runtime's stat has no such number on Windows).
bool FileIdentity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    // Access 0 asks for no right to read or write data, and full sharing keeps this handle from
    // getting in the way of other users of the file. Without FILE_FLAG_BACKUP_SEMANTICS a folder
    // could not be opened.
    HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known;
}

}  // namespace

bool IsSameFile(const std::wstring& a, const std::wstring& b) {
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    return FileIdentity(a, first) && FileIdentity(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // The failure value has all bits set, so the directory test alone would call a missing path a
    // folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ListFolder(const std::wstring& folder, std::vector<FolderItem>& items) {
    WIN32_FIND_DATAW found{};
    HANDLE listing = FindFirstFileW((WithTrailingSeparator(folder) + L"*.*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) return false;
    do {
        const std::wstring name = found.cFileName;
        // In a do-while loop, continue jumps to the condition, so FindNextFileW still moves on.
        if (name == L"." || name == L"..") continue;
        const bool is_folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        items.push_back({name, is_folder, !is_folder && (found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) == 0});
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return true;
}

// A file another program (or another run) holds open cannot be replaced
// until it is closed, which is usually a moment away: the rename is tried
// again for a while before it counts as failed.
bool MoveIntoPlace(const std::wstring& from, const std::wstring& to) {
    // With 20 ms between tries, 100 tries sleep 99 times, so a blocked move gives up after about
    // two seconds.
    constexpr int kTries = 100;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
        const DWORD error = GetLastError();
        // Other errors, such as a missing source, fail at once. The last try returns before Sleep,
        // leaving the move's own error for LastSystemError.
        if (attempt == kTries || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) return false;
        Sleep(20);
    }
}

void RemoveFile(const std::wstring& path) { DeleteFileW(path.c_str()); }

namespace {

FileId IdOf(const BY_HANDLE_FILE_INFORMATION& info) {
    // The high half is widened before the shift because a DWORD has only 32 bits: high 1 and low 5
    // give 4294967301.
    return {info.dwVolumeSerialNumber, static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

}  // namespace

CreateResult CreateNewFile(const std::wstring& path, FileId& id) {
    // CREATE_NEW fails if the name exists, which makes check and creation one step. Full sharing
    // lets others open or delete the file while this handle is open.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? CreateResult::NameTaken
                                                                           : CreateResult::Failed;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!known) {
        RemoveFile(path);
        return CreateResult::Failed;
    }
    id = IdOf(info);
    return CreateResult::Created;
}

void RemoveOwnFile(const std::wstring& path, const FileId& id) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (FileIdentity(path, info) && IdOf(info) == id) DeleteFileW(path.c_str());
}

int32_t LastSystemError() { return static_cast<int32_t>(GetLastError()); }

bool IsNoSpaceError(int32_t system_error) {
    return system_error == ERROR_DISK_FULL || system_error == ERROR_HANDLE_DISK_FULL;
}

std::wstring NativePath(const std::wstring& path) { return path; }

void RemoveNativeFile(const wchar_t* path) noexcept { DeleteFileW(path); }

}  // namespace quillmark::platform
