/*
 * Builds CELL record data by hand and checks which format entries the cell tables hold after it is
 * read. CellRecordData lays out the bytes, with a header count that may promise more entries than
 * follow, and the fixture's Read hands them straight to the list reader. Each test gets its own
 * context from the fixture and looks into its tables for the outcome.
 */
#include <gtest/gtest.h>

#include "contracts/result_codes.h"
#include "filter/cells/cell_tables.h"
#include "filter/zone_readers.h"
#include "filter/cells/cells.h"
#include "filter/core/context.h"
#include "tests/filter/cells/cell_reader_fixture.h"

namespace cell_test {
namespace {

// A CELL record's data as AppleWorks writes it: a 22-byte header, then
// 20-byte entries whose format bytes stand at 10, 11, 14 and 15 (bytes 4 and 5
// hold a use count).
Bytes CellRecordData(uint16_t count, size_t entries_written) {
    Bytes data(22, 0);
    Put16At(data, 0, count);
    Put16At(data, 6, 20);
    for (size_t i = 0; i < entries_written; ++i) {
        Bytes entry(20, 0);
        // The use count bytes get 9, a value no format byte is expected to have, so a format read
        // from them would show.
        entry[4] = 9;
        entry[5] = 9;
        entry[10] = static_cast<uint8_t>(i + 1);
        entry[11] = 2;
        entry[14] = 1;
        entry[15] = 1;
        data.insert(data.end(), entry.begin(), entry.end());
    }
    return data;
}

class CellFormatListTest : public testing::Test {
protected:
    CellFormatListTest() {
        const ZoneReaderList readers = AllZoneReaders();
        EXPECT_EQ(CreateContext(&context_, readers.data(), static_cast<uint32_t>(readers.size())), QM_OK);
    }
    ~CellFormatListTest() override { ReleaseContext(context_); }
    int Read(const Bytes& data) {
        return cells::ReadCellFormatList(context_, data.data(), static_cast<int32_t>(data.size()));
    }
    FilterContext* context_ = nullptr;
};

TEST_F(CellFormatListTest, KeepsTheFormatBytesOfEveryEntry) {
    EXPECT_EQ(Read(CellRecordData(3, 3)), QM_OK);
    ASSERT_EQ(cells::TablesOf(context_).cell_format_count, 3);
    for (int i = 0; i < 3; ++i) {
        const CellFormat& format = cells::TablesOf(context_).cell_formats[i];
        EXPECT_EQ(format.kind, i + 1);
        EXPECT_EQ(format.decimals, 2);
        EXPECT_EQ(format.thousands, 1);
        EXPECT_EQ(format.parentheses, 1);
    }
}

TEST_F(CellFormatListTest, EntriesPastTheRecordAreAFormatError) {
    struct Case {
        Bytes data;
        int expected;
        int kept;
    };
    // 22 + 2 * 20 = 62 bytes become 55, so the second entry ends after its byte 12 and loses bytes
    // 14 and 15. The first entry is whole and still counts.
    Bytes last_entry_cut = CellRecordData(2, 2);
    last_entry_cut.resize(last_entry_cut.size() - 7);  // its parentheses byte is gone
    // The cases share one context, so the count has to start afresh on a read: the last two both
    // expect 1.
    for (const Case& c : {Case{Bytes(21, 0), QM_ERR_FORMAT, 0}, Case{CellRecordData(0, 0), QM_OK, 0},
                          Case{CellRecordData(3, 1), QM_ERR_FORMAT, 1}, Case{last_entry_cut, QM_ERR_FORMAT, 1}}) {
        EXPECT_EQ(Read(c.data), c.expected) << c.data.size();
        EXPECT_EQ(cells::TablesOf(context_).cell_format_count, c.kept) << c.data.size();
    }
}

}  // namespace
}  // namespace cell_test
