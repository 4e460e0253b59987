// GetProperty: the summary strings of the header in their slots.
#include "tests/filter/core/filter_fixture.h"

namespace filter_test {
namespace {

// Checks how GetProperty fills a DocProperties record from a document header: which string lands
// in which slot, how text is converted and limited, and when a header is refused. ReadProperties
// carries a built document through a file in the scratch folder to the export and returns its
// result. The caller owns the record and may fill it with a pattern beforehand, which shows what
// the export cleared. The last test sets the text export against this, as it accepts a signature
// that GetProperty refuses.
class PropertiesTest : public FilterTest {
protected:
    // Hands the record on as it stands, without clearing it. Repeated calls overwrite the same
    // doc.cwk, so a test can change the document and read again.
    int ReadProperties(const awbuilder::Document& document, DocProperties& properties,
                       uint16_t source_text_code = QM_SOURCE_TEXT_LATIN1) {
        const std::string source = WriteDocument(document);
        const ExtractOptions options = OptionsFor("UTF-8");
        const ExtractReport report = ReportFor(source_text_code);
        return GetProperty(source.c_str(), &options, &properties, &report);
    }
};

TEST_F(PropertiesTest, EachStringGoesToItsSlot) {
    awbuilder::Document document;
    document.header.title = "Title";
    document.header.category = "Category";
    document.header.comment = "Comment";
    document.header.author = "Author";
    document.header.version_info = "Version";
    document.header.keyword = "Keyword";
    DocProperties properties;
    // Fills the record with a non-zero byte, so a zero found later was written by GetProperty and
    // is not left over from the start.
    std::memset(&properties, 0x55, sizeof properties);
    ASSERT_EQ(ReadProperties(document, properties), QM_OK);
    EXPECT_STREQ(properties.title, "Title");
    EXPECT_STREQ(properties.category, "Category");
    EXPECT_STREQ(properties.comment, "Comment");
    EXPECT_STREQ(properties.author, "Author");
    EXPECT_STREQ(properties.version, "Version");
    EXPECT_STREQ(properties.keyword, "Keyword");
    // Slots the document does not supply stay zero.
    EXPECT_EQ(properties.subject[0], '\0');
    EXPECT_EQ(properties.slot_26196[2][255], '\0');
}

TEST_F(PropertiesTest, StringsAreConvertedAndLimitedTo254Characters) {
    DocProperties properties;
    awbuilder::Document document;
    document.header.title = std::string(254, 't');
    // One character over the limit gives an empty slot, not a string cut to 254.
    document.header.author = std::string(255, 'a');
    document.header.keyword = "caf\xe9";
    ASSERT_EQ(ReadProperties(document, properties), QM_OK);
    EXPECT_EQ(std::string(properties.title), std::string(254, 't'));
    EXPECT_STREQ(properties.author, "");
    EXPECT_STREQ(properties.keyword, "caf\xc3\xa9");

    // The two bytes 82 A0 are one Shift-JIS character and become three bytes in UTF-8. The
    // conversion follows the code in the report, as the header itself is built the same way as
    // before.
    document.header.keyword = "\x82\xa0";
    ASSERT_EQ(ReadProperties(document, properties, QM_SOURCE_TEXT_SHIFT_JIS), QM_OK);
    EXPECT_STREQ(properties.keyword, "\xe3\x81\x82");
}

TEST_F(PropertiesTest, ADamagedHeaderIsRefused) {
    awbuilder::Document no_signature;
    no_signature.header.signature = "BOBX";
    awbuilder::Document bad_kind;
    bad_kind.header.kind = static_cast<awbuilder::DocumentKind>(6);
    for (const awbuilder::Document* document : {&no_signature, &bad_kind}) {
        DocProperties properties;
        EXPECT_EQ(ReadProperties(*document, properties), QM_ERR_FORMAT);
    }
    DocProperties properties;
    const ExtractOptions options = OptionsFor("UTF-8");
    const ExtractReport report = ReportFor();
    // Three bytes are far too few for a header, so the read has to fail on length before any
    // string is looked at.
    EXPECT_EQ(GetProperty(WriteDocument(awbuilder::Bytes{6, 0, 0}).c_str(), &options, &properties, &report),
              QM_ERR_FORMAT);
}

// Version 4 and 5 headers hold no summary strings where version 6 keeps
// them: a sound one gives an empty record, a damaged one is refused.
TEST_F(PropertiesTest, OlderHeadersGiveAnEmptyRecordUnlessDamaged) {
    for (const uint8_t version : {4, 5}) {
        // Cast to int so that the trace shows a number; a uint8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(version));
        awbuilder::Document document;
        document.header.version = version;
        document.header.title = "Title";  // where version 6 keeps it
        DocProperties properties;
        std::memset(&properties, 0x55, sizeof properties);
        ASSERT_EQ(ReadProperties(document, properties), QM_OK);
        EXPECT_STREQ(properties.title, "");
        EXPECT_STREQ(properties.keyword, "");

        document.header.signature = "BOBX";
        EXPECT_EQ(ReadProperties(document, properties), QM_ERR_FORMAT);
        // The signature is put right again, which leaves the missing bytes as the only damage in
        // the next check.
        document.header.signature = "BOBO";
        awbuilder::Bytes cut = document.Build();
        cut.resize(300);  // inside the fixed fields
        const ExtractOptions options = OptionsFor("UTF-8");
        const ExtractReport report = ReportFor();
        EXPECT_EQ(GetProperty(WriteDocument(cut).c_str(), &options, &properties, &report), QM_ERR_FORMAT);
    }
}

TEST_F(PropertiesTest, ATextExportGoesOnPastAMissingSignature) {
    awbuilder::Document document;
    document.header.signature = "BOBX";
    document.AddTextZone({awbuilder::Text("still read")});
    // The signature is as wrong as in the refused header above, yet the text export still walks
    // the zones and delivers the text.
    EXPECT_EQ(ExtractFile(WriteDocument(document)).text, "still read\r");
}

}  // namespace
}  // namespace filter_test
