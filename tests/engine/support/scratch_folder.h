// A fresh folder under the temporary folder, removed with everything in it.
#ifndef QM_TESTS_ENGINE_SUPPORT_SCRATCH_FOLDER_H
#define QM_TESTS_ENGINE_SUPPORT_SCRATCH_FOLDER_H

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_folder.h"

namespace quillmark::testing {

// The one scratch folder of the tests, with the engine's wide paths and small
// file helpers.
class ScratchFolder {
public:
    const std::filesystem::path& path() const { return folder_.folder(); }
    // The folder as the engine takes it: wide, without a trailing separator.
    std::wstring Wide() const { return path().wstring(); }
    std::wstring Wide(const std::string& relative) const { return (path() / relative).make_preferred().wstring(); }

    void Write(const std::string& relative, const std::string& content = "x") const {
        std::filesystem::create_directories((path() / relative).parent_path());
        std::ofstream(path() / relative, std::ios::binary) << content;
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(path() / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(path() / relative); }

private:
    test_support::ScratchFolder folder_{"qm-engine-test"};
};

}  // namespace quillmark::testing

#endif
