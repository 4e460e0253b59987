// Results the zone readers give each other; they never reach a caller.
#ifndef QM_FILTER_CORE_ZONE_CODES_H
#define QM_FILTER_CORE_ZONE_CODES_H

inline constexpr int NextZone = 0x9700;  // the reader consumed the next "DSET" tag
inline constexpr int ZonesEnd = 0x9800;  // the reader met the tag that ends the zone list
inline constexpr int LimitReached = 0x9900;  // FilterContext::limit_marker once the output limit was crossed

#endif
