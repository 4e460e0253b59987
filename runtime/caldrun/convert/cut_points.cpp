#include "runtime/caldrun/convert/cut_points.h"

#include <bit>
#include <cstring>

namespace caldrun::convert {
namespace {

// The bits of a word from bit first to bit last, both included.
[[nodiscard]] uint64_t BitsFromTo(int32_t first, int32_t last) {
    return (~uint64_t{0} << first) & (~uint64_t{0} >> (63 - last));
}

}  // namespace

void CutPoints::Begin() {
    std::memset(words_, 0, static_cast<size_t>(highest_ / 64 + 1) * sizeof words_[0]);
    highest_ = 0;
    Mark(0);
}

int32_t CutPoints::LastAtOrBelow(int32_t limit) const {
    const int32_t count = limit < highest_ ? limit : highest_;
    if (count <= 0) return 0;
    int32_t word = count >> 6;
    uint64_t bits = words_[word] & BitsFromTo(0, count & 63);
    while (bits == 0 && word > 0) bits = words_[--word];
    if (bits == 0) return 0;
    return word * 64 + 63 - std::countl_zero(bits);
}

}  // namespace caldrun::convert
