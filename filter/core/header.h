// The document header: checked and skipped before the zones, or read for the
// summary properties.
#ifndef QM_FILTER_CORE_HEADER_H
#define QM_FILTER_CORE_HEADER_H

#include "contracts/records.h"
#include "filter/core/context.h"

// Checks the signature and takes the document kind; 0, 12 or 3000. A damaged
// header after its first four bytes only ends the walk early: the zone walk
// then searches for the zone directory.
[[nodiscard]] int ReadHeader(FilterContext* context);

// Fills title, category, comment, author, version and keyword of properties
// (zeroed by the caller); 0, 12 or 3000.
[[nodiscard]] int ReadProperties(DocProperties* properties, FilterContext* context);

#endif
