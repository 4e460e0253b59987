// The file-system services the engine needs, on wide paths.
#ifndef QM_ENGINE_PLATFORM_FILE_SYSTEM_H
#define QM_ENGINE_PLATFORM_FILE_SYSTEM_H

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
// True when both paths name one existing file, however they are spelt.
[[nodiscard]] bool IsSameFile(const std::wstring& a, const std::wstring& b);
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

// Moves a finished file over its final name, replacing a file already there.
[[nodiscard]] bool MoveIntoPlace(const std::wstring& from, const std::wstring& to);
void RemoveFile(const std::wstring& path);

}  // namespace quillmark::platform

#endif
