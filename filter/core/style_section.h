// The style section after the zone list: the style map that number formats
// are looked up in and, for spreadsheets and databases, the cell formats.
#ifndef QM_FILTER_CORE_STYLE_SECTION_H
#define QM_FILTER_CORE_STYLE_SECTION_H

#include <cstdint>

#include "filter/core/context.h"

// 0, 12, 3000 or the result of the cell format list reader.
[[nodiscard]] int ReadStyleSection(FilterContext* context);

// Builds the context's style map from a "STYL" block of length bytes; 0, 12 or 3000.
[[nodiscard]] int ReadStyleMap(FilterContext* context, const uint8_t* block, int32_t length);

#endif
