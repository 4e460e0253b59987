// Where converted text may be cut to a byte budget: after a whole character,
// and for the escape-switched targets only where the text is back in ASCII,
// so that a cut output stays readable. The writer marks these places while
// converting, so nothing has to take the output apart again.
//
// One bit per output count, in 64-bit words.
#ifndef QM_CALDRUN_CONVERT_CUT_POINTS_H
#define QM_CALDRUN_CONVERT_CUT_POINTS_H

#include <cstdint>

namespace caldrun::convert {

class CutPoints {
public:
    // Places are kept for outputs up to the filter's buffer size; a larger
    // output can still be cut, only not beyond this.
    static constexpr int32_t kCapacity = 65538;

    // Forgets the places of the previous output; 0 is always a place.
    void Begin();

    void Mark(int32_t count) {
        if (count > kCapacity) return;
        words_[count >> 6] |= uint64_t{1} << (count & 63);
        if (count > highest_) highest_ = count;
    }

    // The largest marked count that is at most limit.
    [[nodiscard]] int32_t LastAtOrBelow(int32_t limit) const;

private:
    uint64_t words_[kCapacity / 64 + 1] = {};
    int32_t highest_ = 0;
};

}  // namespace caldrun::convert

#endif
