#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"
#include "engine/platform/long_paths_posix.h"

namespace quillmark::platform {

namespace {

std::string Native(const std::wstring& path) { return ToFileNameBytes(path); }

FileId IdOf(const struct stat& info) {
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace

bool FileExists(const std::wstring& path) {
    struct stat info {};
    return StatPath(Native(path), info);
}

bool IsFolder(const std::wstring& path) {
    struct stat info {};
    return StatPath(Native(path), info) && S_ISDIR(info.st_mode);
}

bool ListFolder(const std::wstring& folder, std::vector<FolderItem>& items) {
    const int descriptor = OpenPath(Native(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = descriptor >= 0 ? ::fdopendir(descriptor) : nullptr;
    if (listing == nullptr) {
        if (descriptor >= 0) ::close(descriptor);
        return false;
    }
    while (const dirent* item = ::readdir(listing)) {
        const std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        // The listing says what most entries are; only links and file
        // systems that do not say need a stat.
        bool is_folder = item->d_type == DT_DIR;
        bool is_regular_file = item->d_type == DT_REG;
        if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
            struct stat info {};
            const bool known = ::fstatat(descriptor, item->d_name, &info, 0) == 0;
            is_folder = known && S_ISDIR(info.st_mode);
            is_regular_file = known && S_ISREG(info.st_mode);
        }
        items.push_back({FromSystemCodePage(name), is_folder, is_regular_file});
    }
    ::closedir(listing);
    return true;
}

void RemoveFile(const std::wstring& path) {
    const ParentFolder parent(Native(path));
    if (parent.reached()) ::unlinkat(parent.folder(), parent.name(), 0);
}

bool IdentifyFile(const std::wstring& path, FileId& id) {
    struct stat info {};
    if (!StatPath(Native(path), info)) return false;
    id = IdOf(info);
    return true;
}

bool IdentifyName(const std::wstring& path, FileId& id) {
    struct stat info {};
    if (!StatPath(Native(path), info, false)) return false;
    id = IdOf(info);
    return true;
}

std::FILE* OpenStream(const std::wstring& path, const char* mode) { return std::fopen(Native(path).c_str(), mode); }

bool MakeFolders(const std::wstring& folder, int& error_number) {
    if (MakeFolderPath(Native(folder))) return true;
    error_number = errno;
    return false;
}

bool WriteAll(int descriptor, const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(descriptor, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool IsNoSpaceError(int32_t system_error) { return system_error == ENOSPC || system_error == EDQUOT; }

}  // namespace quillmark::platform
