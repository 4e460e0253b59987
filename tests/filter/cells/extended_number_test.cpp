// The 10-byte numbers read exactly as the same scaling by the maths library
// gives them, at both ends of the exponent range as well.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "builder/document_builder.h"
#include "filter/cells/extended_number.h"

namespace {

std::vector<uint8_t> Extended(bool negative, int exponent, uint64_t mantissa) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>((negative ? 0x80 : 0) | exponent >> 8),
                               static_cast<uint8_t>(exponent)};
    for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(mantissa >> shift));
    return bytes;
}

TEST(ExtendedNumber, ReadsAsTheMantissaScaledByItsExponent) {
    const struct {
        int exponent;
        uint64_t mantissa;
    } cases[] = {
        {16383, 0x8000000000000000u},  // 1
        {16384, 0xA000000000000000u},  // 2.5
        {16383, 0xFFFFFFFFFFFFFFFFu},  // rounds up to 2
        {16383, 0x8000000000000401u},  // past the 53 bits a double holds
        {16318, 0x8000000000000000u},  // the smallest exponent read
        {16318, 1},
        {17406, 0xFFFFFFFFFFFFF800u},  // the largest double
        {17406, 0xFFFFFFFFFFFFFC00u},  // rounds past it
        {17407, 0x8000000000000000u},
        {32767, 0x8000000000000000u},
        {20000, 0},
    };
    for (const auto& c : cases) {
        const double expected = std::ldexp(static_cast<double>(c.mantissa), c.exponent - 16383 - 63);
        for (bool negative : {false, true}) {
            const double read = cells::ReadExtendedNumber(Extended(negative, c.exponent, c.mantissa).data());
            EXPECT_EQ(read, negative ? -expected : expected) << c.exponent << " " << c.mantissa;
            EXPECT_EQ(std::signbit(read), negative) << c.exponent << " " << c.mantissa;
        }
    }
    EXPECT_EQ(cells::ReadExtendedNumber(Extended(false, 16317, 0x8000000000000000u).data()), 0);
}

TEST(ExtendedNumber, GivesBackWhatTheBuilderWrote) {
    for (double value : {1.0, -2.5, 0.1, 123456789.125, 1e300, std::numeric_limits<double>::max(), -1e-19})
        EXPECT_EQ(cells::ReadExtendedNumber(awbuilder::ExtendedNumber(value).data()), value) << value;
}

}  // namespace
