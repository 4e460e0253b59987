// Numbers in spreadsheet and database values: the 80-bit extended form.
#include <cmath>

#include "builder/byte_writer.h"

namespace awbuilder {

Bytes ExtendedNumber(double value) {
    Bytes bytes;
    ByteWriter out(bytes);
    if (value == 0 || !std::isfinite(value)) {
        out.Zeros(10);
        return bytes;
    }
    int exponent = 0;
    // frexp gives a fraction in [0.5, 1); the mantissa's first bit weighs 1, so
    // the fraction doubled goes into it with the exponent one lower.
    const double fraction = std::frexp(std::fabs(value), &exponent);
    const uint16_t sign = value < 0 ? 0x8000 : 0;
    out.U16(static_cast<uint16_t>(sign | (exponent - 1 + 16383)));
    const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
    out.U32(static_cast<uint32_t>(mantissa >> 32));
    out.U32(static_cast<uint32_t>(mantissa));
    return bytes;
}

}  // namespace awbuilder
