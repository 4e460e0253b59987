/*
 * Lists a folder and tells the kind of a path through Win32 calls, with listing failures given as
 * errno values. The find data already holds each entry's attributes, so no entry needs a second
 * query.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "cli/files.h"
#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"

namespace quillmark::cli {

bool ListEntries(const std::wstring& folder, bool follow_links, std::vector<FolderEntry>& entries, int& error_number) {
    WIN32_FIND_DATAW found{};
    HANDLE listing = FindFirstFileW((platform::WithTrailingSeparator(folder) + L"*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) {
        // Access denied keeps its own number; any other reason becomes ENOENT.
        error_number = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
        return false;
    }
    // FindFirstFileW has already filled in the first entry, so the body runs before the first
    // FindNextFileW.
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        // Junctions and links to folders are entered only when asked for.
        const DWORD attributes = found.dwFileAttributes;
        const EntryType type = !follow_links && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
                                       (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                                   ? EntryType::Other
                               : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryType::Folder
                                                                              : EntryType::File;
        // The attribute decides, not the type: a junction that is not entered has type Other but
        // is_folder true.
        entries.push_back({name, type, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return true;
}

PathKind KindOfPath(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    // Other is not used here: what is no folder counts as File.
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Folder : PathKind::File;
}

}  // namespace quillmark::cli
