#include "engine/platform/long_paths_posix.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace quillmark::platform {

namespace {

// A piece of a path the system takes in one call.
constexpr size_t kPiece = PATH_MAX / 2;

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Opens the folder at the components, a piece of several at a time, from
// the root or the working folder; -1 with errno.
int OpenFolders(bool absolute, const std::vector<std::string>& parts, size_t count) {
    int here = absolute ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD;
    if (here == -1) return -1;
    size_t next = 0;
    while (next < count) {
        std::string piece = parts[next++];
        while (next < count && piece.size() + 1 + parts[next].size() < kPiece) piece += "/" + parts[next++];
        const int deeper = ::openat(here, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int error = errno;
        if (here != AT_FDCWD) ::close(here);
        if (deeper < 0) {
            errno = error;
            return -1;
        }
        here = deeper;
    }
    return here == AT_FDCWD ? ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC) : here;
}

}  // namespace

ParentFolder::ParentFolder(const std::string& path) : folder_(AT_FDCWD), name_(path) {
    if (path.size() < PATH_MAX) return;
    std::vector<std::string> parts = Components(path);
    if (parts.empty()) return;
    name_ = parts.back();
    folder_ = OpenFolders(path[0] == '/', parts, parts.size() - 1);
    reached_ = folder_ != -1;
}

ParentFolder::~ParentFolder() {
    if (folder_ >= 0) ::close(folder_);
}

bool StatPath(const std::string& path, struct stat& info, bool follow_links) {
    const ParentFolder parent(path);
    return parent.reached() &&
           ::fstatat(parent.folder(), parent.name(), &info, follow_links ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

int OpenPath(const std::string& path, int flags, mode_t mode) {
    const ParentFolder parent(path);
    if (!parent.reached()) return -1;
    int descriptor;
    do descriptor = ::openat(parent.folder(), parent.name(), flags, mode);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

bool MakeFolderPath(const std::string& path) {
    // Most often the folders above are there and only the last is missing,
    // or none is: one call, rather than one for each folder of the path.
    if (path.size() < PATH_MAX) {
        if (::mkdir(path.c_str(), 0777) == 0) return true;
        struct stat info {};
        if (errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    }
    int here = path.starts_with("/") ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD;
    if (here == -1) return false;
    for (const std::string& part : Components(path)) {
        const bool made = ::mkdirat(here, part.c_str(), 0777) == 0 || errno == EEXIST;
        const int deeper = made ? ::openat(here, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
        const int error = errno;
        if (here != AT_FDCWD) ::close(here);
        errno = error;
        if (deeper == -1) return false;
        here = deeper;
    }
    if (here != AT_FDCWD) ::close(here);
    return true;
}

}  // namespace quillmark::platform
