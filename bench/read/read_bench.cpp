// What one-byte reads and writes through Caldrun cost, next to reading the
// same file in large blocks. The filter reads documents and copies embedded
// ones a byte at a time, so the one-byte figures are the ones that matter.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "contracts/caldrun.h"

namespace {

constexpr int32_t kFileSize = 8 * 1024 * 1024;
constexpr int32_t kBlockSize = 64 * 1024;
constexpr int kRounds = 5;

using Clock = std::chrono::steady_clock;

// The fastest of several rounds, in nanoseconds per byte; each round returns
// a sum of the bytes it saw so the work cannot be left out.
template <typename Round>
double BestNanosecondsPerByte(Round round, uint64_t& checksum) {
    double best = 1e30;
    for (int i = 0; i < kRounds; ++i) {
        Clock::time_point start = Clock::now();
        checksum += round();
        double elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        if (elapsed < best) best = elapsed;
    }
    return best / kFileSize;
}

uint64_t WriteByteByByte(const char* path) {
    CdrFile file = CdrOpenFile(path, "wb");
    if (file == nullptr) return 0;
    uint64_t written = 0;
    for (int32_t i = 0; i < kFileSize; ++i) {
        unsigned char byte = static_cast<unsigned char>(i * 31);
        written += static_cast<uint64_t>(CdrWrite(&byte, 1, 1, file));
    }
    CdrCloseFile(file);
    return written;
}

uint64_t ReadByteByByte(const char* path) {
    CdrFile file = CdrOpenFile(path, "rb");
    if (file == nullptr) return 0;
    uint64_t sum = 0;
    unsigned char byte = 0;
    while (CdrRead(&byte, 1, 1, file) == 1) sum += byte;
    CdrCloseFile(file);
    return sum;
}

uint64_t ReadInBlocks(const char* path) {
    CdrFile file = CdrOpenFile(path, "rb");
    if (file == nullptr) return 0;
    std::vector<unsigned char> block(kBlockSize);
    uint64_t sum = 0;
    int32_t got;
    while ((got = CdrRead(block.data(), 1, kBlockSize, file)) > 0) sum += block[static_cast<size_t>(got - 1)];
    CdrCloseFile(file);
    return sum;
}

uint64_t ReadInBlocksWithTheCLibrary(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return 0;
    std::vector<unsigned char> block(kBlockSize);
    uint64_t sum = 0;
    size_t got;
    while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) sum += block[got - 1];
    std::fclose(file);
    return sum;
}

}  // namespace

int main() {
    char path[QM_PATH_CAPACITY];
    if (CdrTempName(path) == 0) {
        std::fprintf(stderr, "no temporary file could be made\n");
        return 1;
    }
    uint64_t checksum = 0;
    double write_one = BestNanosecondsPerByte([&] { return WriteByteByByte(path); }, checksum);
    double read_one = BestNanosecondsPerByte([&] { return ReadByteByByte(path); }, checksum);
    double read_block = BestNanosecondsPerByte([&] { return ReadInBlocks(path); }, checksum);
    double read_c_block = BestNanosecondsPerByte([&] { return ReadInBlocksWithTheCLibrary(path); }, checksum);
    CdrDeleteFile(path);

    std::printf("file of %d bytes, best of %d rounds (checksum %llu)\n", kFileSize, kRounds,
                static_cast<unsigned long long>(checksum));
    std::printf("CdrWrite, 1 byte per call:        %7.2f ns per call\n", write_one);
    std::printf("CdrRead, 1 byte per call:         %7.2f ns per call\n", read_one);
    std::printf("CdrRead, %d-byte blocks:       %7.3f ns per byte\n", kBlockSize, read_block);
    std::printf("C library fread, %d-byte blocks: %7.3f ns per byte\n", kBlockSize, read_c_block);
    return 0;
}
