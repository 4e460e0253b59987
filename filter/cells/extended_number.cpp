#include "filter/cells/extended_number.h"

#include <cmath>

namespace cells {

double ReadExtendedNumber(const uint8_t* bytes) {
    constexpr int kBias = 16383;
    constexpr int kSmallestExponent = 16318;
    const int exponent = (bytes[0] & 0x7F) << 8 | bytes[1];
    if (exponent < kSmallestExponent) return 0;
    uint64_t mantissa = 0;
    for (int i = 2; i < 10; ++i) mantissa = mantissa << 8 | bytes[i];
    const double magnitude = std::ldexp(static_cast<double>(mantissa), exponent - kBias - 63);
    return (bytes[0] & 0x80) ? -magnitude : magnitude;
}

}  // namespace cells
