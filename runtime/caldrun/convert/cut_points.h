// Where converted text may be cut to a byte budget: after a whole character,
// and for the escape-switched targets only where the text is back in ASCII,
// so that a cut output stays readable. The writer marks these places as it
// goes, so nothing has to take the output apart again.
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
        if (count <= kCapacity) {
            bits_[count >> 3] = static_cast<uint8_t>(bits_[count >> 3] | 1u << (count & 7));
            if (count > highest_) highest_ = count;
        }
    }

    // Marks every count from first to last.
    void MarkRange(int32_t first, int32_t last) {
        if (last > kCapacity) last = kCapacity;
        if (first > last) return;
        int32_t count = first;
        for (; count <= last && (count & 7) != 0; ++count) Mark(count);
        for (; count + 7 <= last; count += 8) bits_[count >> 3] = 0xFF;
        for (; count <= last; ++count) Mark(count);
        if (last > highest_) highest_ = last;
    }

    // The largest marked count that is at most limit.
    [[nodiscard]] int32_t LastAtOrBelow(int32_t limit) const;

private:
    uint8_t bits_[kCapacity / 8 + 1] = {};
    int32_t highest_ = 0;
};

}  // namespace caldrun::convert

#endif
