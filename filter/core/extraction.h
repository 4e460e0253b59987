// The extraction driver shared by both text exports.
#ifndef QM_FILTER_CORE_EXTRACTION_H
#define QM_FILTER_CORE_EXTRACTION_H

#include "filter/core/context.h"

// Header, zones, style section and cells; 0 or the first error.
[[nodiscard]] int RunExtraction(FilterContext* context);

#endif
