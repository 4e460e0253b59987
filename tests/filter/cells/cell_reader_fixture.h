// Runs one cell zone reader over zone bytes and writes the cells it gathered
// through the table writer, as the filter core does.
#ifndef QM_TESTS_FILTER_CELLS_CELL_READER_FIXTURE_H
#define QM_TESTS_FILTER_CELLS_CELL_READER_FIXTURE_H

#include <string>

#include "filter/cells/cells.h"
#include "filter/core/zone_codes.h"
#include "tests/filter/cells/cell_zone_bytes.h"
#include "tests/filter/core/reader_context.h"

namespace cell_test {

struct ZoneRead {
    int read = -1;   // the reader's result
    int write = -1;  // the table writer's result
    std::string text;
    int stored_cells = 0;
};

class CellReaderTest : public filter_test::FilterTest {
protected:
    using Reader = int (*)(FilterContext*);

    ZoneRead ReadZone(Bytes zone, Reader reader, uint8_t document_kind, uint32_t flags = 0) {
        AppendText(zone, "FNTM");
        const std::string path = WriteDocument(zone, "zone.bin");
        const std::string output = PathOf("cells.txt");
        filter_test::ReaderContext context(path, filter_test::OptionsFor("ISO-8859-1", flags), filter_test::ReportFor(),
                                           output);
        context->document_kind = document_kind;
        ZoneRead result;
        result.read = reader(context.get());
        result.stored_cells = context->stored_cell_count;
        result.write = cells::WriteCellTable(context.get());
        context.CloseOutput();
        result.text = filter_test::ReadWholeFile(output);
        return result;
    }

    ZoneRead ReadSheet(const Bytes& storage_block, uint32_t flags = QM_FLAG_NO_QUOTES) {
        return ReadZone(SpreadsheetZone(storage_block), cells::ReadSpreadsheetZone, 2, flags);
    }
    ZoneRead ReadDatabase(const Database& database, uint32_t flags = QM_FLAG_NO_QUOTES) {
        return ReadZone(DatabaseZone(database), cells::ReadDatabaseZone, 3, flags);
    }
};

}  // namespace cell_test

#endif
