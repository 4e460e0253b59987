// The caldrun tests' scratch folder and the bytes they write and read.
#ifndef QM_TESTS_RUNTIME_CALDRUN_SCRATCH_FOLDER_H
#define QM_TESTS_RUNTIME_CALDRUN_SCRATCH_FOLDER_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

// The shared scratch folder, with a way to put bytes in it.
class ScratchFolder : public test_support::ScratchFolder {
public:
    ScratchFolder() : test_support::ScratchFolder("caldrun-test") {}

    std::string WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) const {
        std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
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
