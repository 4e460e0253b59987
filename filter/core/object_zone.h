// Object zones: the objects of a page, of which only embedded documents give
// text; they are refused, skipped or extracted as the caller's flags say.
#ifndef QM_FILTER_CORE_OBJECT_ZONE_H
#define QM_FILTER_CORE_OBJECT_ZONE_H

#include "filter/core/cdr_array.h"
#include "filter/core/context.h"
#include "filter/core/zone_reader.h"

// The entry lists the zone's objects. 0, NextZone, an error, 3004, 3005 or 4001.
ZoneResult ReadObjectZone(FilterContext* context, const ZoneEntry& entry);

// An embedded extraction's result. Only an error of the embedded document
// itself may be forgiven (QM_FLAG_TOLERATE_EMBEDDED); a temporary copy that
// could not be made (24) or a write this document's output refused (3000)
// fails the document.
struct [[nodiscard]] EmbeddedResult {
    int code;  // 0 or an error
    bool of_embedded;
};

// Copies the next byte_count bytes of the input, an embedded document, into
// a temporary file and extracts it through the dispatcher into the same
// output. The temporary file is gone afterwards.
EmbeddedResult ExtractEmbedded(WorkBuffer& buffer, int32_t byte_count, FilterContext* context);

#endif
