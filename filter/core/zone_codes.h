// The value of FilterContext::limit_marker once the output limit was crossed;
// it never reaches a caller.
#ifndef QM_FILTER_CORE_ZONE_CODES_H
#define QM_FILTER_CORE_ZONE_CODES_H

inline constexpr int LimitReached = 0x9900;

#endif
