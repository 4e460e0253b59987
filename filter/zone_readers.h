// Every zone reader of the filter, in one list: the contexts of the exports
// are made with it. It is the one place that names the readers; the filter
// core only walks the list it is given.
#ifndef QM_FILTER_ZONE_READERS_H
#define QM_FILTER_ZONE_READERS_H

#include "filter/core/zone_reader.h"

[[nodiscard]] ZoneReaderList AllZoneReaders();

#endif
