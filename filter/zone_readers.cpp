#include "filter/zone_readers.h"

#include "filter/cells/cells.h"
#include "filter/core/object_zone.h"
#include "filter/core/text_zone.h"
#include "filter/core/zone_skip.h"

namespace {

enum ZoneType : uint8_t {
    kObjectZone = 0,
    kTextZone = 1,
    kSpreadsheetZone = 2,
    kDatabaseZone = 3,
    kSkippedZoneA = 4,  // length-prefixed blocks, passed over by seeking
    kSkippedZoneB = 5,  // records of a word, 8 bytes and a block
};

// A reader that gathers nothing across zones.
constexpr ZoneReader Plain(uint8_t zone_type, ZoneResult (*read)(FilterContext*, const ZoneEntry&)) {
    return {zone_type, read, kNoReaderState, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
}

// The spreadsheet and database readers fill one set of cell tables.
constexpr ZoneReader CellReader(uint8_t zone_type, ZoneResult (*read)(FilterContext*, const ZoneEntry&)) {
    return {zone_type,
            read,
            cells::kCellTablesSlot,
            cells::CreateCellTables,
            cells::ReleaseCellTables,
            cells::WriteCellsOfBrokenFrame,
            cells::ReadStyleMap,
            "CELL",
            cells::ReadCellFormatList,
            cells::AnyCellsGathered,
            cells::FinishCells};
}

// The reader for each ZoneType; a zone of any other type is passed over.
constexpr ZoneReader kZoneReaders[] = {
    Plain(kObjectZone, ReadObjectZone),
    Plain(kTextZone, ReadTextZone),
    CellReader(kSpreadsheetZone, cells::ReadSpreadsheetZone),
    CellReader(kDatabaseZone, cells::ReadDatabaseZone),
    Plain(kSkippedZoneA, SkipZoneFormA),
    Plain(kSkippedZoneB, SkipZoneFormB),
};

}  // namespace

ZoneReaderList AllZoneReaders() { return kZoneReaders; }
