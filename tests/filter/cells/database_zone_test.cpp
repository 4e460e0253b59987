#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "contracts/result_codes.h"
#include "tests/filter/cells/cell_reader_fixture.h"

namespace cell_test {
namespace {

using DatabaseZoneTest = CellReaderTest;

Field TextField(const std::string& name) { return {name, 0, 0, 0, 0, {{}}}; }
Field NumberField(const std::string& name, uint8_t variant = 0) { return {name, 1, 0, variant, 0, {}}; }

TEST_F(DatabaseZoneTest, WritesHeaderAndRecords) {
    Database database;
    database.fields = {TextField("Name"), NumberField("Age")};
    database.values = {{0, 0, TextValue("Ann")}, {1, 0, NumberValue(31)}, {0, 1, TextValue("Bob")}};
    database.record_order = {0, 1};
    ZoneRead result = ReadDatabase(database, 0);
    EXPECT_EQ(result.read, ZonesEnd);
    EXPECT_EQ(result.write, 0);
    EXPECT_EQ(result.text, "\"Name\",\"Age\"\n\"Ann\",\"31\"\n\"Bob\"");
}

TEST_F(DatabaseZoneTest, RecordsFollowTheRecordListWhateverTheChunkOrder) {
    struct Case {
        std::vector<uint16_t> stored;  // records with a value
        std::vector<uint16_t> order;
        std::string expected;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "0\n1\n2\n3\n4\n5\n6\n7\n8\n9"},
        {{0, 64}, {64, 0}, "64\n0"},
        {{0, 1, 64}, {0, 64, 1}, "0\n64\n1"},
        {{0, 1, 64}, {64, 0, 1}, "64\n0\n1"},
        {{0, 1, 2, 64, 65}, {64, 65, 0, 1, 2}, "64\n65\n0\n1\n2"},
        {{0, 64, 200}, {200, 64, 0}, "200\n64\n0"},  // the column's last chunk first
        {{1, 130}, {130, 70, 1}, "130\n\n1"},         // record 70's chunk is absent
        {{0, 1, 2}, {2, 0}, "2\n0"},                  // record 1 is not in the list
        {{5}, {5, 5}, "5\n5"},
    };
    for (const Case& c : cases) {
        Database database;
        database.fields = {TextField("N")};
        for (uint16_t record : c.stored) database.values.push_back({0, record, TextValue(std::to_string(record))});
        database.record_order = c.order;
        ZoneRead result = ReadDatabase(database);
        EXPECT_EQ(result.read, ZonesEnd) << c.expected;
        EXPECT_EQ(result.text, "N\n" + c.expected);
    }
}

TEST_F(DatabaseZoneTest, DecodesEveryFieldType) {
    Database database;
    database.fields = {
        TextField("text"),
        NumberField("variant", 7),
        {"date", 2, 0, 0, 0, {}},
        {"time", 3, 0, 0, 0, {}},
        {"choice", 4, 0, 0, 0, {ChoiceItems({"Red", "Green"}), {}}},
        {"box", 5, 0, 0, 0, {{}}},
        {"calc", 7, 0, 0, 0, {{}}},
        {"calc date", 8, 2, 0, 0, {{}}},
        {"skipped", 9, 0, 0, 0, {}},
    };
    database.values = {
        {0, 0, TextValue("a\r\nb")}, {1, 0, NumberValue(2.5)}, {2, 0, NumberValue(0)}, {3, 0, NumberValue(0.75)},
        {4, 0, NumberValue(2)},      {5, 0, NumberValue(1)},   {6, 0, CalculatedNumber(3.5)},
        {7, 0, CalculatedNumber(0)}, {8, 0, NumberValue(1)},
        {0, 1, TextValue("")},       {4, 1, NumberValue(5)},   {5, 1, NumberValue(0)},  // no text, no item
        {6, 1, CalculatedText("ok")}, {7, 1, CalculatedText("bad", 2)},
    };
    database.record_order = {0, 1};
    ZoneRead result = ReadDatabase(database);
    EXPECT_EQ(result.read, ZonesEnd);
    EXPECT_EQ(result.write, 0);
    EXPECT_EQ(result.text,
              "text,variant,date,time,choice,box,calc,calc date,skipped\n"
              "a\nb,2.5,04. 1. 1,6:00PM,Green,1,3.5,04. 1. 1\n"
              ",,,,,0,ok,#ERROR!");
}

TEST_F(DatabaseZoneTest, BlockNumberingFollowsTheZone) {
    Database database;
    database.fields = {TextField("N")};
    database.values = {{0, 0, TextValue("x")}};
    database.record_order = {0};
    for (uint16_t pairs : {1, 2, 7}) {
        database.pairs = pairs;
        for (bool in_block_3 : {false, true}) {
            database.storage_in_block_3 = in_block_3;
            ZoneRead result = ReadDatabase(database);
            EXPECT_EQ(result.read, ZonesEnd) << pairs << in_block_3;
            EXPECT_EQ(result.text, "N\nx") << pairs << in_block_3;
        }
    }
}

TEST_F(DatabaseZoneTest, StorageBlockOfLengthFourIsEmpty) {
    Database database;
    database.fields = {TextField("N")};
    database.record_order = {0};
    database.formats = {{0, 1}};
    const Bytes zone = DatabaseZone(database);
    const Bytes storage = StorageBlock({});
    const auto at = std::search(zone.begin(), zone.end(), storage.begin(), storage.end());
    ASSERT_NE(at, zone.end());
    Bytes rebuilt(zone.begin(), at);
    Put32(rebuilt, 4);
    rebuilt.insert(rebuilt.end(), at + static_cast<long>(storage.size()), zone.end());
    // The blocks after it keep their numbers: the field format list is still found.
    ZoneRead result = ReadZone(rebuilt, cells::ReadDatabaseZone, 3, QM_FLAG_NO_QUOTES);
    EXPECT_EQ(result.read, ZonesEnd);
    EXPECT_EQ(result.text, "N\n");
}

TEST_F(DatabaseZoneTest, InOtherDocumentsIsReadThrough) {
    Database database;
    database.fields = {TextField("N")};
    database.values = {{0, 0, TextValue("x")}};
    database.record_order = {0};
    for (uint8_t kind : {1, 2}) {
        ZoneRead result = ReadZone(DatabaseZone(database), cells::ReadDatabaseZone, kind);
        EXPECT_EQ(result.read, ZonesEnd);
        EXPECT_EQ(result.stored_cells, 0);
    }
}

TEST_F(DatabaseZoneTest, MalformedZonesGiveTheirCodes) {
    struct Case {
        const char* name;
        int expected;
        void (*change)(Database& database);
    };
    const Case cases[] = {
        {"check box of 2", QM_ERR_FORMAT, [](Database& d) {
             d.fields = {{"box", 5, 0, 0, 0, {{}}}};
             d.values = {{0, 0, NumberValue(2)}};
         }},
        {"choice without items", QM_ERR_FORMAT, [](Database& d) {
             d.fields = {{"c", 4, 0, 0, 0, {{}, {}}}};
             d.values = {{0, 0, NumberValue(1)}};
         }},
        {"calculated result type 4", QM_ERR_FORMAT, [](Database& d) {
             d.fields = {{"c", 7, 4, 0, 0, {{}}}};
             d.values = {{0, 0, CalculatedNumber(1)}};
         }},
        {"text past its chunk", QM_ERR_FORMAT, [](Database& d) {
             Bytes value = TextValue("abc");
             value[3] = 0xFF;
             d.values = {{0, 0, value}};
         }},
        {"name of 64 bytes", QM_ERR_NO_MEMORY, [](Database& d) { d.fields = {TextField(std::string(64, 'n'))}; }},
        {"257 fields", QM_ERR_FORMAT, [](Database& d) { d.fields.assign(257, NumberField("f")); }},
        {"format of a field that is not there", QM_ERR_FORMAT, [](Database& d) { d.formats = {{1, 3}}; }},
        {"record list of 32768", QM_ERR_FORMAT, [](Database& d) { d.record_order.assign(32768, 0); }},
        {"no block count", QM_ERR_FORMAT, [](Database& d) { d.pairs = 0; }},
    };
    for (const Case& c : cases) {
        Database database;
        database.fields = {TextField("N")};
        database.values = {{0, 0, TextValue("x")}};
        database.record_order = {0};
        c.change(database);
        EXPECT_EQ(ReadDatabase(database).read, c.expected) << c.name;
    }
}

TEST_F(DatabaseZoneTest, ValuesBeforeAFailedOneStay) {
    Database database;
    database.fields = {{"box", 5, 0, 0, 0, {{}}}};
    database.values = {{0, 0, NumberValue(1)}, {0, 1, NumberValue(0)}, {0, 2, NumberValue(9)}};
    database.record_order = {0, 1, 2};
    ZoneRead result = ReadDatabase(database);
    EXPECT_EQ(result.read, QM_ERR_FORMAT);
    EXPECT_EQ(result.text, "box\n1\n0");
}

TEST_F(DatabaseZoneTest, CutRecordListAndLengthsEndWithAResultCode) {
    Database database;
    database.fields = {TextField("N"), {"c", 4, 0, 0, 0, {ChoiceItems({"a"}), {}}}};
    database.values = {{0, 0, TextValue("x")}, {1, 0, NumberValue(1)}, {0, 70, TextValue("y")}};
    database.record_order = {70, 0};
    const Bytes zone = DatabaseZone(database);
    for (size_t length = 0; length < zone.size(); ++length) {
        const std::string path = WriteDocument(Bytes(zone.begin(), zone.begin() + static_cast<long>(length)), "p.bin");
        filter_test::ReaderContext context(path, filter_test::OptionsFor("ISO-8859-1"), filter_test::ReportFor());
        context->document_kind = 3;
        const int result = cells::ReadDatabaseZone(context.get());
        EXPECT_TRUE(result == QM_ERR_FORMAT || result == QM_ERR_NO_MEMORY) << length << ": " << result;
    }
    // Every length word of the zone made huge.
    for (size_t offset = 0; offset + 4 <= zone.size(); ++offset) {
        Bytes damaged = zone;
        Put32At(damaged, offset, 0x7FFFFFF0);
        AppendText(damaged, "FNTM");
        const std::string path = WriteDocument(damaged, "d.bin");
        filter_test::ReaderContext context(path, filter_test::OptionsFor("ISO-8859-1"), filter_test::ReportFor());
        context->document_kind = 3;
        (void)cells::ReadDatabaseZone(context.get());
    }
}

}  // namespace
}  // namespace cell_test
