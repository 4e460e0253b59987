// A file system of its own with only a few KiB left, for the cases where a
// disk fills up under a conversion: a small tmpfs mounted for one test and
// filled to the brim but for what the test asks to keep free. Mounting needs
// the right to (the CI runs as root); where it is missing, or on Windows,
// Mount gives nothing and the test skips.
#ifndef QM_TESTS_SUPPORT_SMALL_DISK_H
#define QM_TESTS_SUPPORT_SMALL_DISK_H

#include <filesystem>
#include <memory>
#include <string>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

class SmallDisk {
public:
    // A tmpfs at a new folder `at` with free_bytes (whole pages) left over.
    static std::unique_ptr<SmallDisk> Mount(const std::filesystem::path& at, size_t free_bytes) {
#if defined(__linux__)
        std::error_code error;
        std::filesystem::create_directories(at, error);
        if (error || ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=256k,mode=0777") != 0) return nullptr;
        std::unique_ptr<SmallDisk> disk(new SmallDisk(at));
        if (!disk->Fill(free_bytes)) return nullptr;
        return disk;
#else
        (void)at;
        (void)free_bytes;
        return nullptr;
#endif
    }

    ~SmallDisk() {
#if defined(__linux__)
        ::umount2(folder_.c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::remove(folder_, ignored);
#endif
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

private:
    explicit SmallDisk(std::filesystem::path folder) : folder_(std::move(folder)) {}

#if defined(__linux__)
    // Writes a filler until the disk is full, then gives back free_bytes.
    bool Fill(size_t free_bytes) {
        const std::string filler = PathOf(".filler");
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return false;
        static const char block[4096] = {};
        off_t size = 0;
        for (ssize_t put; (put = ::write(fd, block, sizeof block)) > 0;) size += put;
        const bool kept =
            static_cast<off_t>(free_bytes) <= size && ::ftruncate(fd, size - static_cast<off_t>(free_bytes)) == 0;
        ::close(fd);
        return kept;
    }
#endif

    std::filesystem::path folder_;
};

#endif
