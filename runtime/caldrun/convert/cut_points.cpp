#include "runtime/caldrun/convert/cut_points.h"

#include <cstring>

namespace caldrun::convert {

void CutPoints::Begin() {
    std::memset(bits_, 0, static_cast<size_t>(highest_ / 8 + 1));
    highest_ = 0;
    Mark(0);
}

int32_t CutPoints::LastAtOrBelow(int32_t limit) const {
    int32_t count = limit < highest_ ? limit : highest_;
    while (count > 0 && (bits_[count >> 3] & 1u << (count & 7)) == 0) --count;
    return count;
}

}  // namespace caldrun::convert
