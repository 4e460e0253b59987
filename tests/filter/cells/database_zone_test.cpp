/*
 * Checks how database zones become rows of text: field names first, then one row per listed
 * record. The tests describe a database, let the builder turn it into zone bytes, sometimes change
 * those bytes, and pass the result through ReadDatabase, which runs the reader and then the table
 * writer. The reader's result tells whether the blocks were followed to the next tag or which
 * error stopped it, and the text tells what was gathered. Bytes have to be changed after building,
 * because the builder writes lengths and counts that agree with its description.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "contracts/result_codes.h"
#include "tests/filter/cells/cell_reader_fixture.h"

namespace cell_test {
namespace {

using namespace awbuilder;
using DatabaseZoneTest = CellReaderTest;
using Values = std::vector<std::optional<FieldValue>>;

// Gives a field with the builder's defaults for all but name and type; tests set result type,
// variant, items or format on it afterwards.
Field NamedField(const std::string& name, awbuilder::FieldType type = awbuilder::FieldType::Text) {
    Field field;
    field.name = name;
    field.type = type;
    return field;
}

TEST_F(DatabaseZoneTest, WritesHeaderAndRecords) {
    Database database;
    database.fields = {NamedField("Name"), NamedField("Age", awbuilder::FieldType::Number)};
    database.Add({TextValue("Ann"), NumberValue(31)}).Add({TextValue("Bob"), std::nullopt});
    // Flags of 0 leave the quotes on. Bob has no age, so his row ends after the name, with no
    // comma and no empty quoted text.
    ZoneRead result = ReadDatabase(database, 0);
    EXPECT_EQ(result.read, ZoneResult(ZoneEnd::ZonesEnd));
    EXPECT_EQ(result.write, 0);
    EXPECT_EQ(result.text, "\"Name\",\"Age\"\n\"Ann\",\"31\"\n\"Bob\"");
}

TEST_F(DatabaseZoneTest, RecordsFollowTheRecordListWhateverTheChunkOrder) {
    struct Case {
        std::vector<uint16_t> order;  // every listed record holds its number as text
        std::string expected;
    };
    // A chunk covers 64 record numbers, so 64 is the first value of the second chunk and 200 = 3 *
    // 64 + 8 lies in the fourth. The orders jump forwards and backwards between chunks, and a
    // record listed twice gives two rows.
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "0\n1\n2\n3\n4\n5\n6\n7\n8\n9"},
        {{64, 0}, "64\n0"},
        {{0, 64, 1}, "0\n64\n1"},
        {{64, 0, 1}, "64\n0\n1"},
        {{64, 65, 0, 1, 2}, "64\n65\n0\n1\n2"},
        {{200, 64, 0}, "200\n64\n0"},  // the column's last chunk first
        {{5, 5}, "5\n5"},
    };
    for (const Case& c : cases) {
        Database database;
        database.fields = {NamedField("N")};
        // The text equals the record number, so a row that took its value from the wrong record or
        // chunk shows at once.
        for (uint16_t record : c.order) database.Add(record, {TextValue(std::to_string(record))});
        EXPECT_EQ(ReadDatabase(database).text, "N\n" + c.expected);
    }
}

TEST_F(DatabaseZoneTest, ListedRecordsWithoutValuesAndStoredRecordsNotListed) {
    Database database;
    database.fields = {NamedField("N")};
    // Record 70 has no value and its chunk is absent.
    database.Add(130, {TextValue("130")}).Add(70, {std::nullopt}).Add(1, {TextValue("1")}).Add(2, {TextValue("2")});
    // Records 130, 1 and 2 fall into the third and first chunks, which leaves the second, for 64
    // to 127, without a value. Record 70 still takes its place in the output as an empty row.
    Bytes data = DatabaseZone(database).data;
    // Cut the record list to its first three records: record 2 keeps its value but is not listed.
    data[OffsetOf(data, {0x00, 0x04, 0, 0, 0, 0, 0x00, 0x02}) + 1] = 3;
    ZoneRead result = ReadDatabase(data);
    EXPECT_EQ(result.read, ZoneResult(ZoneEnd::ZonesEnd));
    EXPECT_EQ(result.text, "N\n130\n\n1");
}

TEST_F(DatabaseZoneTest, DecodesEveryFieldType) {
    // A number with variant 7 is expected as plain 2.5, the same as without one.
    Field variant = NamedField("variant", awbuilder::FieldType::Number);
    variant.variant = 7;
    Field choice = NamedField("choice", awbuilder::FieldType::PopUpMenu);
    choice.items = {"Red", "Green"};
    // The result type decides how the stored number is shown: with 2 it is a date, so 0 comes out
    // as 04. 1. 1 here just as in the date field.
    Field calculated_date = NamedField("calc date", awbuilder::FieldType::Summary);
    calculated_date.result_type = 2;
    Database database;
    database.fields = {NamedField("text"),
                       variant,
                       NamedField("date", awbuilder::FieldType::Date),
                       NamedField("time", awbuilder::FieldType::Time),
                       choice,
                       NamedField("box", awbuilder::FieldType::CheckBox),
                       NamedField("calc", awbuilder::FieldType::Calculated),
                       calculated_date,
                       NamedField("not stored", static_cast<awbuilder::FieldType>(9))};
    // A time is a fraction of a day, so 0.75 is 18 hours or 6:00PM. Choices count from 1, so 2
    // picks Green. The CR LF pair in the text becomes one line feed, and the value of type 9 is
    // dropped although its name stays in the header.
    database.Add({TextValue("a\r\nb"), NumberValue(2.5), NumberValue(0), NumberValue(0.75), NumberValue(2),
                  NumberValue(1), CalculatedNumber(3.5), CalculatedNumber(0), NumberValue(1)});
    // An empty text and a choice that matches no item give no cell.
    database.Add({TextValue(""), std::nullopt, std::nullopt, std::nullopt, NumberValue(5), NumberValue(0),
                  CalculatedText("ok"), CalculatedError()});
    ZoneRead result = ReadDatabase(database);
    EXPECT_EQ(result.read, ZoneResult(ZoneEnd::ZonesEnd));
    EXPECT_EQ(result.write, 0);
    EXPECT_EQ(result.text,
              "text,variant,date,time,choice,box,calc,calc date,not stored\n"
              "a\nb,2.5,04. 1. 1,6:00PM,Green,1,3.5,04. 1. 1\n"
              ",,,,,0,ok,#ERROR!");
}

TEST_F(DatabaseZoneTest, BlockNumberingFollowsTheZone) {
    Database database;
    database.fields = {NamedField("N")};
    database.Add({TextValue("x")});
    // The number of block pairs and the place of the storage block both shift the blocks that
    // follow. Ending at the next tag with x read shows that the reader found the storage block and
    // skipped the right number of others.
    for (uint16_t pairs : {1, 2, 7}) {
        database.block_pairs = pairs;
        for (bool in_block_3 : {false, true}) {
            database.storage_in_block_3 = in_block_3;
            ZoneRead result = ReadDatabase(database);
            EXPECT_EQ(result.read, ZoneResult(ZoneEnd::ZonesEnd)) << pairs << in_block_3;
            EXPECT_EQ(result.text, "N\nx") << pairs << in_block_3;
        }
    }
}

TEST_F(DatabaseZoneTest, StorageBlockOfLengthFourIsEmpty) {
    Database database;
    database.fields = {NamedField("N")};
    database.Add({std::nullopt});
    Bytes data = DatabaseZone(database).data;
    const size_t storage = StorageStart(data);
    // With no values stored, the block is just its 1042 bytes up to where a first column record
    // would stand. What follows belongs to later blocks and is saved before the resize drops it.
    const Bytes rest(data.begin() + static_cast<long>(storage) + 1042, data.end());
    data.resize(storage);
    // The length word counts itself, so 4 means that nothing follows it. The listed record still
    // gives its empty row after the header.
    const Bytes four = Word32(4);
    data.insert(data.end(), four.begin(), four.end());
    data.insert(data.end(), rest.begin(), rest.end());
    // The blocks after it keep their numbers, so the zone ends where it should.
    ZoneRead result = ReadDatabase(data);
    EXPECT_EQ(result.read, ZoneResult(ZoneEnd::ZonesEnd));
    EXPECT_EQ(result.text, "N\n");
}

TEST_F(DatabaseZoneTest, InOtherDocumentsIsReadThrough) {
    Database database;
    database.fields = {NamedField("N")};
    database.Add({TextValue("x")});
    // The zone must still be followed to its end, or the reader would not arrive at the next tag;
    // it just stores nothing.
    for (uint8_t kind : {1, 2}) {
        ZoneRead result = ReadZone(DatabaseZone(database).data, cells::ReadDatabaseZone, kind);
        EXPECT_EQ(result.read, ZoneResult(ZoneEnd::ZonesEnd));
        EXPECT_EQ(result.stored_cells, 0);
    }
}

TEST_F(DatabaseZoneTest, MalformedZonesGiveTheirCodes) {
    // change edits the description before the bytes are built, and damage edits the bytes
    // afterwards, for faults the builder cannot be asked to write.
    struct Case {
        const char* name;
        int expected;
        void (*change)(Database& database);
        void (*damage)(Bytes& data);
    };
    const auto no_damage = [](Bytes&) {};
    const Case cases[] = {
        {"check box of 2", QM_ERR_FORMAT,
         [](Database& d) {
             d.fields = {NamedField("box", awbuilder::FieldType::CheckBox)};
             // The record is replaced along with the field, since the default one holds text. A
             // check box takes 0 or 1.
             d.records = {{0, {NumberValue(2)}}};
         },
         no_damage},
        {"choice without items", QM_ERR_FORMAT,
         [](Database& d) {
             // A choice of 1 with no list at all is an error, unlike a number past the end of a
             // list that is there, which gives no cell.
             d.fields = {NamedField("c", awbuilder::FieldType::PopUpMenu)};
             d.records = {{0, {NumberValue(1)}}};
         },
         no_damage},
        {"choice item past its list", QM_ERR_FORMAT,
         [](Database& d) {
             d.fields = {NamedField("c", awbuilder::FieldType::PopUpMenu)};
             // The item's length byte says 5 but two letters follow, so the item runs past its
             // block.
             d.fields[0].extra_blocks = std::vector<Bytes>{{5, 'R', 'e'}, {}};
             d.records = {{0, {NumberValue(1)}}};
         },
         no_damage},
        {"calculated result type 4", QM_ERR_FORMAT,
         [](Database& d) {
             d.fields = {NamedField("c", awbuilder::FieldType::Calculated)};
             d.fields[0].result_type = 4;
             d.records = {{0, {CalculatedNumber(1)}}};
         },
         no_damage},
        {"text past its chunk", QM_ERR_FORMAT,
         [](Database& d) {
             d.records = {{0, {RawValue({0, 3, 0x0F, 0xFF})}}};
         },
         no_damage},
        {"257 fields", QM_ERR_FORMAT,
         [](Database& d) { d.fields.assign(257, NamedField("f", awbuilder::FieldType::Number)); }, no_damage},
        {"record list of 32768", QM_ERR_FORMAT,
         [](Database& d) {
             // 32768 is one more than a signed 16-bit number can hold.
             d.records.assign(32768, Record{0, {}});
         },
         no_damage},
        {"no block count", QM_ERR_FORMAT, [](Database& d) { d.block_pairs = 0; }, no_damage},
        {"name of 64 bytes", QM_ERR_NO_MEMORY, [](Database& d) { d.fields = {NamedField(std::string(63, 'n'))}; },
         [](Bytes& data) { data[OffsetOf(data, Bytes(1, 63))] = 64; }},
        {"format of a field that is not there", QM_ERR_FORMAT, [](Database& d) { d.fields[0].format = 0x1234; },
         [](Bytes& data) {
             // The format 0x1234 makes the entry easy to find. The changed byte then names field 5
             // in a database with one field.
             data[OffsetOf(data, {0, 0, 0, 0, 0x12, 0x34}) + 1] = 5;
         }},
        {"definition size", QM_ERR_FORMAT, [](Database&) {}, [](Bytes& data) { data[11] = 100; }},
    };
    // Each case starts from the same good database of one field and one record, so the error comes
    // from its own change or damage.
    for (const Case& c : cases) {
        Database database;
        database.fields = {NamedField("N")};
        database.Add({TextValue("x")});
        c.change(database);
        Bytes data = DatabaseZone(database).data;
        c.damage(data);
        EXPECT_EQ(ReadDatabase(data).read, c.expected) << c.name;
    }
}

TEST_F(DatabaseZoneTest, ValuesBeforeAFailedOneStay) {
    Database database;
    database.fields = {NamedField("box", awbuilder::FieldType::CheckBox)};
    // The 9 fails after two good records, whose rows still come out below the header.
    database.Add({NumberValue(1)}).Add({NumberValue(0)}).Add({NumberValue(9)});
    ZoneRead result = ReadDatabase(database);
    EXPECT_EQ(result.read, QM_ERR_FORMAT);
    EXPECT_EQ(result.text, "box\n1\n0");
}

}  // namespace
}  // namespace cell_test
