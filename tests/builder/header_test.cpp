/*
 * Checks where the header puts its fields. Documents are built with chosen header values and read
 * back, first at fixed offsets and then along the variable part that starts at 342, where each
 * string's place depends on the sizes before it. A wrong width anywhere there shifts what follows,
 * which is why one test reads on as far as the first zone.
 */
#include <gtest/gtest.h>

#include "tests/builder/document_reader.h"

namespace awbuilder {
namespace {

using testing::ByteReader;

TEST(Header, FixedFieldsStandAtTheirOffsets) {
    Document document;
    document.header.version = 5;
    document.header.kind = DocumentKind::Database;
    document.header.title_record = {0xAA, 0xBB, 0xCC};
    const Bytes bytes = document.Build();

    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8), "BOBO");
    EXPECT_EQ(bytes[278], 3);
    // The title record has a 16-bit size word in front, so its 3 bytes start at 344.
    ByteReader title_record(bytes, 342);
    EXPECT_EQ(title_record.U16(), 3);
    EXPECT_EQ(title_record.Take(3), (Bytes{0xAA, 0xBB, 0xCC}));
}

// The title word is 4 bytes wide after an empty TitleRec and 2 bytes after a
// filled one; either way the strings and the zone list must follow in place.
class SummaryStrings : public ::testing::TestWithParam<Bytes> {};

TEST_P(SummaryStrings, FollowTheTitleRecordInOrderUpToTheZoneList) {
    Document document;
    document.header.title_record = GetParam();
    document.header.title = "T\xE9tle";
    document.header.category = "Cat";
    document.header.comment = "";  // present but empty
    document.header.author = "Author";
    document.header.keyword = "Key";
    document.AddTextZone({Text("x")});
    const Bytes bytes = document.Build();

    ByteReader in(bytes);
    const testing::HeaderStrings strings = testing::ReadHeaderStrings(in);
    EXPECT_EQ(strings.title, "T\xE9tle");
    EXPECT_EQ(strings.category, "Cat");
    EXPECT_EQ(strings.comment, "");
    EXPECT_EQ(strings.author, "Author");
    // Not set above, so it must read as absent, unlike the comment, which is set.
    EXPECT_EQ(strings.version_info, std::nullopt);
    EXPECT_EQ(strings.keyword, "Key");
    EXPECT_EQ(in.U16(), 1);  // zone count
    EXPECT_EQ(in.Tag(), "DSET");
}

// The empty record takes the branch with the 4-byte title word, the other the 2-byte one. Its odd
// size of 5 would also reveal a padding byte.
INSTANTIATE_TEST_SUITE_P(TitleRecord, SummaryStrings, ::testing::Values(Bytes{}, Bytes{1, 2, 3, 4, 5}));

TEST(Header, AbsentStringHasARecordWordOfZeroAndLongStringsAreCut) {
    Document document;
    document.header.title_record = {9};
    document.header.title = std::string(300, 'a');
    document.header.category = std::string(255, 'b');
    const Bytes bytes = document.Build();

    // Starts at the title word: 342, plus the 2-byte record size, plus the record's single byte.
    ByteReader in(bytes, 342 + 2 + 1);
    // The word counts the length byte and the characters, and the length byte holds at most 255.
    // The title of 300 is cut to 255, giving 256; the category of exactly 255 fits whole and gives
    // 256 too, in a 4-byte word.
    EXPECT_EQ(in.U16(), 256);
    EXPECT_EQ(in.U8(), 255);
    EXPECT_EQ(in.Text(255), std::string(255, 'a'));
    EXPECT_EQ(in.U32(), 256);
    EXPECT_EQ(in.U8(), 255);
    in.Skip(255);
    EXPECT_EQ(in.U32(), 0u);  // comment: absent, nothing follows
    EXPECT_EQ(in.U32(), 0u);  // author
}

TEST(Header, DamagedSignatureAndKindAreWrittenAsGiven) {
    Document document;
    document.header.signature = "BOB";
    document.header.kind = static_cast<DocumentKind>(9);
    const Bytes bytes = document.Build();
    // The short signature is filled up with a zero byte so the later fields keep their offsets.
    // The explicit length 4 keeps that zero in the expected string.
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8), std::string("BOB\0", 4));
    EXPECT_EQ(bytes[278], 9);
}

}  // namespace
}  // namespace awbuilder
