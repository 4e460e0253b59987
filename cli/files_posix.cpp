/*
 * Lists a folder and tells the kind of a path through POSIX calls. ListEntries takes the type
 * readdir gives and asks fstatat only about links and unknown types. Paths become file name bytes
 * on the way in, and entry names become wide text on the way out.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "cli/files.h"
#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"
#include "engine/platform/long_paths_posix.h"

namespace quillmark::cli {

namespace {

std::string Native(const std::wstring& path) { return platform::ToFileNameBytes(path); }

}  // namespace

bool ListEntries(const std::wstring& folder, bool follow_links, std::vector<FolderEntry>& entries, int& error_number) {
    const int folder_descriptor = platform::OpenPath(Native(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = folder_descriptor >= 0 ? ::fdopendir(folder_descriptor) : nullptr;
    if (listing == nullptr) {
        error_number = errno;
        // fdopendir takes over the descriptor only when it succeeds, so after a failure it is
        // closed here, once errno has been saved.
        if (folder_descriptor >= 0) ::close(folder_descriptor);
        return false;
    }
    while (const dirent* item = ::readdir(listing)) {
        const std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        EntryType type = item->d_type == DT_REG   ? EntryType::File
                         : item->d_type == DT_DIR ? EntryType::Folder
                                                  : EntryType::Other;
        bool is_folder = type == EntryType::Folder;
        if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
            struct stat info {};
            // Follows a link, relative to the open folder; a link whose target is gone fails here
            // and becomes Other.
            type = ::fstatat(folder_descriptor, item->d_name, &info, 0) != 0 ? EntryType::Other
                   : S_ISREG(info.st_mode)                                   ? EntryType::File
                   : S_ISDIR(info.st_mode)                                   ? EntryType::Folder
                                                                             : EntryType::Other;
            struct stat own {};
            // An unknown type needs a second look that does not follow, since the first cannot
            // tell a link from its target.
            const bool is_link =
                item->d_type == DT_LNK ||
                (::fstatat(folder_descriptor, item->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode));
            // Set before the type may change below, so a link to a folder still counts as one and
            // stays out of the scan's file names.
            is_folder = type == EntryType::Folder;
            if (is_folder && is_link && !follow_links) type = EntryType::Other;
        }
        entries.push_back({platform::FromSystemCodePage(name), type, is_folder});
    }
    ::closedir(listing);
    return true;
}

PathKind KindOfPath(const std::wstring& path) {
    struct stat info {};
    // Whatever makes StatPath fail, the path counts as Missing.
    if (!platform::StatPath(Native(path), info)) return PathKind::Missing;
    return S_ISREG(info.st_mode) ? PathKind::File : S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::Other;
}

}  // namespace quillmark::cli
