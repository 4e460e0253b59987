// A fresh folder for one test's files, removed with everything in it at the end.
#ifndef QM_TESTS_RUNTIME_CALDRUN_SCRATCH_FOLDER_H
#define QM_TESTS_RUNTIME_CALDRUN_SCRATCH_FOLDER_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Owns one folder under the system's temporary directory for as long as the object lives. Declare
// it first in a test, so that open files are closed before it is removed.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        folder_ = std::filesystem::temp_directory_path() / ("caldrun-test-" + std::to_string(random()));
        std::filesystem::create_directories(folder_);
    }
    ~ScratchFolder() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    std::string WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) const {
        std::string path = PathOf(name);
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::filesystem::path folder_;
};

inline std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    // A file that cannot be opened reads as empty, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bytes that do not repeat with any power-of-two period, so a byte read from
// the wrong offset shows.
inline std::vector<unsigned char> PatternBytes(size_t size) {
    std::vector<unsigned char> bytes(size);
    // The i / 251 term shifts each run of 251 by one: byte 0 is 0, but byte 251 is 1758 % 251 = 1.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 7 + i / 251) % 251);
    return bytes;
}

#endif
