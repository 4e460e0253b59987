// Where the characters of converted text end, for cutting it to a budget.
#ifndef QM_CALDRUN_CONVERT_CHARACTER_BOUNDARIES_H
#define QM_CALDRUN_CONVERT_CHARACTER_BOUNDARIES_H

#include "runtime/caldrun/convert/encodings.h"

#include <cstdint>

namespace caldrun::convert {

// The largest count, at most limit, after which text of the given form ends
// on a whole character. For the escape-switched forms the text must also be
// back in its initial ASCII state there, so that the cut text stays readable.
[[nodiscard]] int32_t WholeCharacterPrefix(TargetForm form, const uint8_t* text, int32_t length, int32_t limit);

}  // namespace caldrun::convert

#endif
