// What every zone reader is. The zone walk reads a zone's directory entry
// and hands it, with the context, to the reader for the zone's type; the
// reader reads the zone's data from just after the entry up to and including
// the tag that ends it.
#ifndef QM_FILTER_CORE_ZONE_READER_H
#define QM_FILTER_CORE_ZONE_READER_H

#include <cstdint>

#include "filter/core/context.h"

// A zone's directory entry: the bytes after its length word.
struct ZoneEntry {
    const uint8_t* bytes;
    int32_t length;  // at least 16
};

// Offsets within a directory entry.
inline constexpr uint32_t kEntryObjectCountOffset = 0;
inline constexpr uint32_t kEntryObjectSizeOffset = 6;
inline constexpr uint32_t kEntrySubtypeOffset = 10;
inline constexpr uint32_t kEntryTypeOffset = 12;
inline constexpr uint32_t kEntryZoneNumberOffset = 14;
inline constexpr int32_t kShortestEntry = 16;

// NextZone once it has read the next zone's "DSET" tag, ZonesEnd at the end
// of the zone list, 0 when it stopped inside the zone (the walk then passes
// over the rest), or an error code.
using ZoneReadFunction = int (*)(FilterContext* context, const ZoneEntry& entry);

#endif
