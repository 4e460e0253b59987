// A fresh folder for one test's files, removed with everything in it at the
// end. Its name is made unique by an exclusive create, so tests running at
// once, in one process or in several, never share or remove each other's
// folder.
#ifndef QM_TESTS_SUPPORT_SCRATCH_FOLDER_H
#define QM_TESTS_SUPPORT_SCRATCH_FOLDER_H

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace test_support {

class ScratchFolder {
public:
    // A folder named prefix and a random part, in root.
    explicit ScratchFolder(const std::string& prefix,
                           const std::filesystem::path& root = std::filesystem::temp_directory_path()) {
        static std::atomic<unsigned> counter{0};
        std::random_device random;
        for (;;) {
            folder_ = root / (prefix + "-" + std::to_string(random()) + "-" + std::to_string(counter++));
            std::error_code error;
            if (std::filesystem::create_directory(folder_, error)) return;
            if (error) std::abort();  // the root is unusable: no test here could run
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

private:
    std::filesystem::path folder_;
};

}  // namespace test_support

#endif
