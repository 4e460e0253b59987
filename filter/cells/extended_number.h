// The 10-byte floating-point numbers of database values and spreadsheet cells.
#ifndef QM_FILTER_CELLS_EXTENDED_NUMBER_H
#define QM_FILTER_CELLS_EXTENDED_NUMBER_H

#include <cstdint>

namespace cells {

inline constexpr uint32_t kExtendedNumberSize = 10;

// Sign and 15-bit biased exponent, then a 64-bit mantissa whose first bit has
// weight 1. Tiny exponents read as 0.
double ReadExtendedNumber(const uint8_t* bytes);

}  // namespace cells

#endif
