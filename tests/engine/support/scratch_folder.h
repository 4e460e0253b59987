// A fresh folder under the temporary folder, removed with everything in it.
#ifndef QM_TESTS_ENGINE_SUPPORT_SCRATCH_FOLDER_H
#define QM_TESTS_ENGINE_SUPPORT_SCRATCH_FOLDER_H

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace quillmark::testing {

// Owns its folder for its own lifetime: whatever a test leaves inside goes with the object.
class ScratchFolder {
public:
    ScratchFolder() {
        // The random number keeps test programs running at the same time apart, and the counter
        // keeps apart the folders made within one program.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("qm-engine-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        // The overload that takes an error code does not throw for a file that cannot be removed,
        // and an exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would name the same folder, and the first of the two to be destroyed would remove it
    // under the other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as the engine takes it: wide, without a trailing separator.
    std::wstring Wide() const { return path_.wstring(); }
    // Tests write relative paths with '/', which make_preferred turns into '\' on Windows and
    // leaves alone elsewhere.
    std::wstring Wide(const std::string& relative) const { return (path_ / relative).make_preferred().wstring(); }

    // Creates the folders above the file first, since ofstream does not, and replaces a file that
    // is already there.
    void Write(const std::string& relative, const std::string& content = "x") const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary) << content;
    }
    // A file that cannot be opened reads as an empty string, so use Exists() to tell a missing
    // file from an empty one.
    std::string Read(const std::string& relative) const {
        std::ifstream in(path_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(path_ / relative); }

private:
    std::filesystem::path path_;
};

}  // namespace quillmark::testing

#endif
