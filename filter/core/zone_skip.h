// Zones whose contents the filter does not use are read through to the tag
// that closes them.
#ifndef QM_FILTER_CORE_ZONE_SKIP_H
#define QM_FILTER_CORE_ZONE_SKIP_H

#include "filter/core/context.h"
#include "filter/core/zone_reader.h"

// Passes over blocks and picture data up to the next tag: NextZone,
// ZonesEnd or 3000.
ZoneResult SkipToNextZone(FilterContext* context);

// ZoneType 4: words that are seek distances; NextZone, ZonesEnd or 3000.
ZoneResult SkipZoneFormA(FilterContext* context, const ZoneEntry& entry);

// ZoneType 5: records of a word, 8 bytes and a block; NextZone, ZonesEnd, 12 or 3000.
ZoneResult SkipZoneFormB(FilterContext* context, const ZoneEntry& entry);

#endif
