// Text zones: the running text of a document, written run by run while the
// zone is read, each zone closed by one carriage return.
#ifndef QM_FILTER_CORE_TEXT_ZONE_H
#define QM_FILTER_CORE_TEXT_ZONE_H

#include "filter/core/cdr_array.h"
#include "filter/core/context.h"
#include "filter/core/zone_reader.h"

// Writes the zone's text, then reads on to the next tag: NextZone, ZonesEnd
// or an error (3000, 12, 25).
ZoneResult WriteTextZone(FilterContext* context);

// The reader for ZoneType 1: WriteTextZone, except that database documents
// keep their field labels in text zones of other subtypes, which are passed over.
ZoneResult ReadTextZone(FilterContext* context, const ZoneEntry& entry);

// buffer holds the run table block from offset 4, table_length bytes of it;
// the runs' bytes follow in the input and are read into the same buffer.
// 0 or an error.
[[nodiscard]] int WriteTextRuns(WorkBuffer& buffer, int32_t table_length, FilterContext* context);

#endif
