#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/file_system.h"

namespace quillmark::platform {

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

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

void RemoveFile(const std::wstring& path) { DeleteFileW(path.c_str()); }

namespace {

FileId IdOf(const BY_HANDLE_FILE_INFORMATION& info) {
    // The high half is widened before the shift because a DWORD has only 32 bits: high 1 and low 5
    // give 4294967301.
    return {info.dwVolumeSerialNumber, static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

}  // namespace

namespace {

// True when something has the name; its identity goes to id when it can be had.
bool Identify(const std::wstring& path, DWORD flags, FileId& id) {
    HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (known) id = IdOf(info);
    return true;
}

}  // namespace

bool IdentifyFile(const std::wstring& path, FileId& id) { return Identify(path, 0, id); }

bool IdentifyName(const std::wstring& path, FileId& id) { return Identify(path, FILE_FLAG_OPEN_REPARSE_POINT, id); }

std::FILE* OpenStream(const std::wstring& path, const char* mode) {
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wide_mode.c_str());
}

bool MakeFolders(const std::wstring& folder, int& error_number) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder), error);
    error_number = error ? EACCES : 0;
    return !error;
}

bool WriteAll(int descriptor, const char* bytes, size_t length) {
    while (length > 0) {
        const int written = _write(descriptor, bytes, length > 1u << 30 ? 1u << 30 : static_cast<unsigned>(length));
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool IsNoSpaceError(int32_t system_error) {
    return system_error == ERROR_DISK_FULL || system_error == ERROR_HANDLE_DISK_FULL;
}

}  // namespace quillmark::platform
