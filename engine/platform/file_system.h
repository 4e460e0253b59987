// The file-system services the engine needs, on wide paths.
#ifndef QM_ENGINE_PLATFORM_FILE_SYSTEM_H
#define QM_ENGINE_PLATFORM_FILE_SYSTEM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quillmark::platform {

// The separator the engine appends when it joins paths.
#if defined(_WIN32)
inline constexpr wchar_t kPathSeparator = L'\\';
#else
inline constexpr wchar_t kPathSeparator = L'/';
#endif

// Windows accepts both slashes; POSIX only its own.
[[nodiscard]] inline bool IsPathSeparator(wchar_t c) {
#if defined(_WIN32)
    return c == L'\\' || c == L'/';
#else
    return c == L'/';
#endif
}

// The folder text with one separator at its end (none added if it has one).
[[nodiscard]] std::wstring WithTrailingSeparator(std::wstring folder);

[[nodiscard]] bool FileExists(const std::wstring& path);
[[nodiscard]] bool IsFolder(const std::wstring& path);

struct FolderItem {
    std::wstring name;
    bool is_folder = false;
    // A FIFO, socket or device is neither: opening one could wait for good.
    bool is_regular_file = false;
};

// The names in a folder, in the order the file system gives them, without
// "." and "..". False when the folder cannot be listed.
[[nodiscard]] bool ListFolder(const std::wstring& folder, std::vector<FolderItem>& items);

void RemoveFile(const std::wstring& path);

// Which file a name stands for: device and inode, or volume and file index.
struct FileId {
    uint64_t volume = 0;
    uint64_t index = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

// The identity of the file the path leads to (through links); false when
// there is none.
[[nodiscard]] bool IdentifyFile(const std::wstring& path, FileId& id);
// The identity of what has the name (a link itself, not what it names);
// false when nothing has it.
[[nodiscard]] bool IdentifyName(const std::wstring& path, FileId& id);

// fopen for a path of any characters; null with errno set on failure.
[[nodiscard]] std::FILE* OpenStream(const std::wstring& path, const char* mode);
// Makes the folder and those above it; false with errno in error_number.
[[nodiscard]] bool MakeFolders(const std::wstring& folder, int& error_number);

// Writes all the bytes to a descriptor, retrying short writes; false with
// errno set on failure.
[[nodiscard]] bool WriteAll(int descriptor, const char* bytes, size_t length);

// True for the system errors of a full disk (or quota).
[[nodiscard]] bool IsNoSpaceError(int32_t system_error);

}  // namespace quillmark::platform

#endif
