// The file-system services the engine needs, on wide paths.
#ifndef QM_ENGINE_PLATFORM_FILE_SYSTEM_H
#define QM_ENGINE_PLATFORM_FILE_SYSTEM_H

#include <cstdint>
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

// Moves a finished file over its final name, replacing a file already there,
// in one step: the name holds the old file or the new one, never a mixture.
[[nodiscard]] bool MoveIntoPlace(const std::wstring& from, const std::wstring& to);
void RemoveFile(const std::wstring& path);

// Which file a name stands for: device and inode, or volume and file index.
struct FileId {
    uint64_t volume = 0;
    uint64_t index = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

enum class CreateResult { Created, NameTaken, Failed };

// Creates an empty file only where nothing of that name exists (no file,
// folder or link, which is never followed), in one step, so that the file
// is ours alone; its identity goes to id. NameTaken when something has the
// name; after Failed, LastSystemError says why.
[[nodiscard]] CreateResult CreateNewFile(const std::wstring& path, FileId& id);
// Removes path only while it is still the file id names: a file put under
// that name since, by another run, is left alone.
void RemoveOwnFile(const std::wstring& path, const FileId& id);

// The calling thread's last system error (errno; GetLastError on Windows).
[[nodiscard]] int32_t LastSystemError();
// True for the system errors of a full disk (or quota).
[[nodiscard]] bool IsNoSpaceError(int32_t system_error);

// A path as the system's own calls take it, for RemoveNativeFile.
#if defined(_WIN32)
using NativeChar = wchar_t;
#else
using NativeChar = char;
#endif
[[nodiscard]] std::basic_string<NativeChar> NativePath(const std::wstring& path);
// Removes a file by its native path; safe in a signal handler.
void RemoveNativeFile(const NativeChar* path) noexcept;

}  // namespace quillmark::platform

#endif
