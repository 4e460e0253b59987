// A new, empty folder under the temporary directory (or another base) for one run of a bench,
// removed with all it holds when the run ends. Its name is made unique when
// it is created, so two runs at once never write into each other's files.
#ifndef QM_BENCH_COMMON_SCRATCH_FOLDER_H
#define QM_BENCH_COMMON_SCRATCH_FOLDER_H

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#if !defined(_WIN32)
#include <cstdlib>
#endif

namespace bench {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix, std::filesystem::path base = {}) {
        std::error_code error;
        const std::filesystem::path temporary = base.empty() ? std::filesystem::temp_directory_path(error) : base;
        if (error) return;
#if defined(_WIN32)
        // No mkdtemp here; creating a folder fails when the name is taken,
        // so a free name is one that could be created.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path candidate = temporary / (prefix + "-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
        }
#else
        std::string name = (temporary / (prefix + "-XXXXXX")).string();
        if (mkdtemp(name.data()) != nullptr) path_ = name;
#endif
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace bench

#endif
