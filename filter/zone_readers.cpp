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

// The spreadsheet and database readers fill one set of cell tables.
constexpr ZoneReader CellReader(uint8_t zone_type, ZoneResult (*read)(FilterContext*, const ZoneEntry&)) {
    return {.zone_type = zone_type,
            .read = read,
            .state_slot = cells::kCellTablesSlot,
            .create = cells::CreateCellTables,
            .release = cells::ReleaseCellTables,
            .on_broken_zone = cells::WriteCellsOfBrokenFrame,
            .read_style_map = cells::ReadStyleMap,
            .style_block_tag = "CELL",
            .read_style_block = cells::ReadCellFormatList,
            .gathered_any = cells::AnyCellsGathered,
            .finish = cells::FinishCells};
}

// The reader for each ZoneType; a zone of any other type is passed over.
constexpr ZoneReader kZoneReaders[] = {
    {.zone_type = kObjectZone, .read = ReadObjectZone},       {.zone_type = kTextZone, .read = ReadTextZone},
    CellReader(kSpreadsheetZone, cells::ReadSpreadsheetZone), CellReader(kDatabaseZone, cells::ReadDatabaseZone),
    {.zone_type = kSkippedZoneA, .read = SkipZoneFormA},      {.zone_type = kSkippedZoneB, .read = SkipZoneFormB},
};

}  // namespace

ZoneReaderList AllZoneReaders() { return kZoneReaders; }
