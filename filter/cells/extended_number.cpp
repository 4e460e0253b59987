#include "filter/cells/extended_number.h"

#include <bit>
#include <limits>

namespace cells {

namespace {

// value times 2 to the power exponent, for a value of 0 or at least 1 and an
// exponent of at least -1022, so nothing falls below the normal range: what
// std::ldexp gives, without the maths library, which the filter would
// otherwise load into every process for this alone.
double TimesPowerOfTwo(double value, int exponent) {
    constexpr int kLargestExponent = 1023;
    constexpr int kExponentBias = 1023;
    constexpr int kFractionBits = 52;
    if (value == 0) return 0;
    if (exponent > kLargestExponent) return std::numeric_limits<double>::infinity();
    const auto power = std::bit_cast<double>(static_cast<uint64_t>(exponent + kExponentBias) << kFractionBits);
    return value * power;  // exact, or infinity once past the largest double
}

}  // namespace

double ReadExtendedNumber(const uint8_t* bytes) {
    constexpr int kBias = 16383;
    constexpr int kSmallestExponent = 16318;
    const int exponent = (bytes[0] & 0x7F) << 8 | bytes[1];
    if (exponent < kSmallestExponent) return 0;
    uint64_t mantissa = 0;
    for (int i = 2; i < 10; ++i) mantissa = mantissa << 8 | bytes[i];
    const double magnitude = TimesPowerOfTwo(static_cast<double>(mantissa), exponent - kBias - 63);
    return (bytes[0] & 0x80) ? -magnitude : magnitude;
}

}  // namespace cells
