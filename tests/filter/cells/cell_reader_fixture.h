// Runs one cell zone reader over the data of a builder zone and writes the
// cells it gathered through the table writer, as the filter core does.
#ifndef QM_TESTS_FILTER_CELLS_CELL_READER_FIXTURE_H
#define QM_TESTS_FILTER_CELLS_CELL_READER_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "builder/document_builder.h"
#include "filter/cells/cell_tables.h"
#include "filter/cells/cells.h"
#include "filter/core/zone_reader.h"
#include "tests/filter/core/reader_context.h"

namespace cell_test {

using awbuilder::Bytes;

// High byte first, as the zones store their words: 1028 gives 0, 0, 4, 4.
inline Bytes Word32(uint32_t value) {
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value)};
}

// Overwrites two bytes in place, high byte first, and drops whatever is above 16 bits. The bytes
// must already be there, as the vector does not grow.
inline void Put16At(Bytes& bytes, size_t offset, uint32_t value) {
    bytes[offset] = static_cast<uint8_t>(value >> 8);
    bytes[offset + 1] = static_cast<uint8_t>(value);
}

// Overwrites four bytes without growing the vector, so offset + 4 must not pass its end.
inline void Put32At(Bytes& bytes, size_t offset, uint32_t value) {
    const Bytes word = Word32(value);
    std::copy(word.begin(), word.end(), bytes.begin() + static_cast<long>(offset));
}

// Where pattern first stands in bytes; fails the test when it is not there.
inline size_t OffsetOf(const Bytes& bytes, const Bytes& pattern) {
    // The first match counts, so a pattern needs enough bytes to be found nowhere before the
    // wanted place.
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    EXPECT_NE(at, bytes.end());
    return static_cast<size_t>(at - bytes.begin());
}

inline Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The first storage block of zone data: its column table tag stands 10 bytes in.
inline size_t StorageStart(const Bytes& data) { return OffsetOf(data, TextBytes("CTAB")) - 10; }

// What one run leaves behind. stored_cells is taken before the writer runs, so it shows what the
// reader gathered, while text is the whole output file.
struct ZoneRead {
    ZoneResult read = -1;  // the reader's result
    int write = -1;        // the table writer's result
    std::string text;
    int stored_cells = 0;
};

// Tests pass either a builder description or finished zone bytes; the second form lets them damage
// the bytes first. Both forms end in ReadZone.
class CellReaderTest : public filter_test::FilterTest {
protected:
    using Reader = ZoneResult (*)(FilterContext* context, const ZoneEntry& entry);

    ZoneRead ReadZone(Bytes data, Reader reader, uint8_t document_kind, uint32_t flags = QM_FLAG_NO_QUOTES) {
        // The tag of a following zone: a reader that counts its blocks rightly arrives here, and
        // the tests then expect ZonesEnd.
        const Bytes end = TextBytes("FNTM");
        data.insert(data.end(), end.begin(), end.end());
        const std::string path = WriteDocument(data, "zone.bin");
        const std::string output = PathOf("cells.txt");
        filter_test::ReaderContext context(path, filter_test::OptionsFor("ISO-8859-1", flags), filter_test::ReportFor(),
                                           output);
        // The kind must be set before the reader runs, since a database zone in a document of kind
        // 1 or 2 stores no cells.
        context->document_kind = document_kind;
        ZoneRead result;
        result.read = reader(context.get(), ZoneEntry{});
        result.stored_cells = cells::TablesOf(context.get()).stored_cell_count;
        // The writer runs even when the reader failed, so tests can see that cells gathered before
        // an error still come out.
        result.write = cells::WriteGatheredCells(context.get());
        // Closed before the file is read back, so that no text is left in a buffer.
        context.CloseOutput();
        result.text = filter_test::ReadWholeFile(output);
        return result;
    }

    ZoneRead ReadSheet(const Bytes& data, uint32_t flags = QM_FLAG_NO_QUOTES) {
        return ReadZone(data, cells::ReadSpreadsheetZone, 2, flags);
    }
    ZoneRead ReadSheet(const awbuilder::Spreadsheet& sheet, uint32_t flags = QM_FLAG_NO_QUOTES) {
        return ReadSheet(awbuilder::SpreadsheetZone(sheet).data, flags);
    }
    ZoneRead ReadDatabase(const Bytes& data, uint32_t flags = QM_FLAG_NO_QUOTES) {
        return ReadZone(data, cells::ReadDatabaseZone, 3, flags);
    }
    ZoneRead ReadDatabase(const awbuilder::Database& database, uint32_t flags = QM_FLAG_NO_QUOTES) {
        return ReadDatabase(awbuilder::DatabaseZone(database).data, flags);
    }
};

}  // namespace cell_test

#endif
