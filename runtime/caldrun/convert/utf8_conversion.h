// The converter's fast path for its commonest job: any source set to UTF-8,
// when nobody needs to know where the output may be cut.
#ifndef QM_CALDRUN_CONVERT_UTF8_CONVERSION_H
#define QM_CALDRUN_CONVERT_UTF8_CONVERSION_H

#include "runtime/caldrun/convert/encodings.h"

#include <cstdint>

namespace caldrun::convert {

// Gives the same bytes as the general converter writing UTF-8. False when
// the piece does not fit into capacity; nothing is written past capacity,
// and the bytes past the count are left zero when they were zero before.
[[nodiscard]] bool ConvertToUtf8(SourceSet source, const uint8_t* input, int32_t length, uint8_t* output,
                                 int32_t capacity, int32_t& count);

// The same for a document's text run, each byte read as what it stands for
// in the run (TextRunDecoder).
[[nodiscard]] bool ConvertTextRunToUtf8(SourceSet source, const uint8_t* input, int32_t length, uint8_t* output,
                                        int32_t capacity, int32_t& count);

}  // namespace caldrun::convert

#endif
