// Paths of any length on POSIX. The system's calls take PATH_MAX bytes at
// most, so a longer path is reached folder by folder, and the file itself is
// named relative to its open folder with the *at calls.
#ifndef QM_ENGINE_PLATFORM_LONG_PATHS_POSIX_H
#define QM_ENGINE_PLATFORM_LONG_PATHS_POSIX_H

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace quillmark::platform {

// The folder that holds a path's last component, and that component, for the
// *at calls: AT_FDCWD and the whole path where the path is short enough.
class ParentFolder {
public:
    explicit ParentFolder(const std::string& path);
    ParentFolder(const ParentFolder&) = delete;
    ParentFolder& operator=(const ParentFolder&) = delete;
    ~ParentFolder();

    // False, with errno set, when the folder could not be reached.
    [[nodiscard]] bool reached() const { return reached_; }
    [[nodiscard]] int folder() const { return folder_; }
    [[nodiscard]] const char* name() const { return name_.c_str(); }

private:
    int folder_;
    std::string name_;
    bool reached_ = true;
};

// stat() (lstat() without follow_links) for a path of any length.
[[nodiscard]] bool StatPath(const std::string& path, struct stat& info, bool follow_links = true);
// open() for a path of any length; -1 with errno.
[[nodiscard]] int OpenPath(const std::string& path, int flags, mode_t mode = 0);
// Makes the folder and those above it; false with errno.
[[nodiscard]] bool MakeFolderPath(const std::string& path);

}  // namespace quillmark::platform

#endif
