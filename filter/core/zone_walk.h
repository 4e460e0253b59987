// The zone list after the header: each "DSET" zone is handed to the reader
// for its ZoneType, in file order.
#ifndef QM_FILTER_CORE_ZONE_WALK_H
#define QM_FILTER_CORE_ZONE_WALK_H

#include "filter/core/context.h"

// Text is written while the zones are read, cells are gathered; 0 or an error.
[[nodiscard]] int WalkZones(FilterContext* context);

// Scans for the first "DSET" tag and takes the zone count from the two bytes
// before it, leaving the input after the tag; 0 or 3000.
[[nodiscard]] int FindZoneDirectory(FilterContext* context);

#endif
