// The tags that close a zone: "DSET" starts the next zone, "FNTM" or "DSUM"
// ends the zone list (documents end it with either).
#ifndef QM_FILTER_CORE_ZONE_TAGS_H
#define QM_FILTER_CORE_ZONE_TAGS_H

#include "filter/core/context.h"
#include "filter/core/input.h"
#include "filter/core/zone_reader.h"

[[nodiscard]] inline bool EndsZoneList(const uint8_t* word) { return IsTag(word, "FNTM") || IsTag(word, "DSUM"); }

// NextZone for "DSET" (and counts it), ZonesEnd for the end of the zone
// list, None for any other word.
[[nodiscard]] inline ZoneEnd ZoneTagAt(FilterContext* context, const uint8_t* word) {
    if (IsTag(word, "DSET")) {
        ++context->dset_counter;
        return ZoneEnd::NextZone;
    }
    return EndsZoneList(word) ? ZoneEnd::ZonesEnd : ZoneEnd::None;
}

#endif
