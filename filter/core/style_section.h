// The style section after the zone list: the style map that number formats
// are looked up in and, for spreadsheets and databases, the cell formats,
// both kept by the cell readers.
#ifndef QM_FILTER_CORE_STYLE_SECTION_H
#define QM_FILTER_CORE_STYLE_SECTION_H

#include <cstdint>

#include "filter/core/context.h"

// The first tagged block ("STYL") goes to the readers that keep a style map,
// a later one to the reader that takes its tag. 0, 12, 3000 or that
// reader's result.
[[nodiscard]] int ReadStyleSection(FilterContext* context);

#endif
