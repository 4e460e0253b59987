// Converts one piece of source text into a target encoding.
#ifndef QM_CALDRUN_CONVERT_PIECE_CONVERTER_H
#define QM_CALDRUN_CONVERT_PIECE_CONVERTER_H

#include "runtime/caldrun/convert/cut_points.h"
#include "runtime/caldrun/convert/encodings.h"

#include <cstdint>

namespace caldrun::convert {

struct PieceSettings {
    const TargetEncoding* target;
    SourceSet source;
    bool text_run;         // the input is a text run's bytes (CdrLoadTextRun)
    bool big_endian;       // Unicode units
    bool byte_order_mark;  // put the target's mark first (the Unicode units only have one)
};

// Writes the converted piece into output, its length into count, and how
// many characters the target could not hold (and got its '?' for) into
// substituted; when cuts is not null, also the places where the output may
// be cut. Every piece starts and ends in the target's initial state, so
// pieces can be concatenated. False, with nothing promised about output,
// when the piece does not fit into capacity; nothing is written past
// capacity.
[[nodiscard]] bool ConvertPiece(const PieceSettings& settings, const uint8_t* input, int32_t length, char* output,
                                int32_t capacity, int32_t& count, int32_t& substituted, CutPoints* cuts);

}  // namespace caldrun::convert

#endif
