#include <windows.h>

#include <filesystem>

#include "engine/platform/file_system.h"

namespace quillmark::platform {

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsSameFile(const std::wstring& a, const std::wstring& b) {
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(a), std::filesystem::path(b), error);
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ListFolder(const std::wstring& folder, std::vector<FolderItem>& items) {
    WIN32_FIND_DATAW found{};
    HANDLE listing = FindFirstFileW((WithTrailingSeparator(folder) + L"*.*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) return false;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        items.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return true;
}

bool MoveIntoPlace(const std::wstring& from, const std::wstring& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void RemoveFile(const std::wstring& path) { DeleteFileW(path.c_str()); }

}  // namespace quillmark::platform
