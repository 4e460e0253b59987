// The zone walk: finding the zone list, the zone readers' ends, the kinds of
// documents and their style sections.
#include <algorithm>

#include "tests/filter/core/filter_fixture.h"

namespace filter_test {
namespace {

using awbuilder::Bytes;
using awbuilder::Document;
using awbuilder::DocumentKind;
using awbuilder::Text;
using awbuilder::Zone;

// The smallest document the tests start from, with its one text zone reached later as zones[0].
// Extracted text ends in a carriage return, so "found" is expected back as "found\r".
Document WithText(const std::string& text) {
    Document document;
    document.AddTextZone({Text(text)});
    return document;
}

class ZoneWalkTest : public FilterTest {};

TEST_F(ZoneWalkTest, EveryZoneReaderStopsAtEitherEndOfTheZoneList) {
    // Each of these comes last in turn before each end tag, ten documents in all, so every reader
    // meets the end of the list straight after its own zone.
    const std::pair<const char*, Zone> last_zones[] = {
        {"text", awbuilder::TextZone({Text("last")})},
        {"skipped A", awbuilder::SkippedZoneA({Bytes(6), Bytes(0)})},
        {"skipped B", awbuilder::SkippedZoneB({Bytes(6)})},
        {"object", awbuilder::ObjectZone({awbuilder::PlainObject()})},
        {"unknown type", awbuilder::RawZone(9, Bytes{0, 0, 0, 4, 1, 2, 3, 4})},
    };
    for (const char* end : {"FNTM", "DSUM"}) {
        for (const auto& [what, zone] : last_zones) {
            SCOPED_TRACE(std::string(what) + " before " + end);
            Document document = WithText("first");
            document.header.kind = DocumentKind::Drawing;  // goes on to the style section
            document.AddZone(zone);
            document.zone_list_end = end;
            const Extraction extraction = ExtractFile(WriteDocument(document));
            EXPECT_EQ(extraction.result, QM_OK);
            // Only the start is compared, because a last zone that holds text may add its own
            // after it.
            EXPECT_EQ(extraction.text.rfind("first\r", 0), 0u);
        }
    }
}

TEST_F(ZoneWalkTest, TheZoneListIsFoundBehindGarbage) {
    struct GarbageCase {
        const char* what;
        size_t garbage_size;
        std::optional<uint16_t> zone_count;
    };
    // The tag begins two bytes after the garbage, behind the count. With 65538 bytes of garbage it
    // lies at 65540, which is 65534 into the search, so "DS" ends one block and "ET" begins the
    // next. The 0x0144 cases check that a "D" which fails to start the tag does not use up the "D"
    // after it.
    const GarbageCase cases[] = {
        {"plain", 37, std::nullopt},
        // The zone count's low byte is a "D" right before the tag: "DDSET".
        {"a D before the tag", 9, 0x0144},
        // The search reads 64 KiB at a time from 6 bytes into the garbage.
        {"a tag across two blocks", 65538, std::nullopt},
        {"a D before a tag across two blocks", 65537, 0x0144},
        {"a tag at the start of a block", 65540, 0x0144},
        {"a count across two blocks", 65542, 0x0144},
    };
    for (const GarbageCase& test : cases) {
        SCOPED_TRACE(test.what);
        Document document = WithText("found");
        // 0x11 is no letter of the tag, so the garbage cannot match by itself.
        document.garbage_before_zones = Bytes(test.garbage_size, 0x11);
        document.zone_count = test.zone_count;
        EXPECT_EQ(ExtractFile(WriteDocument(document)).text, "found\r");
    }

    // A header and nothing but zeros after it has no zone list.
    Bytes junk = WithText("").Build();
    const std::string tag = "DSET";
    // Cuts the built file just before its first tag, so that no DSET is left to find.
    junk.resize(static_cast<size_t>(std::search(junk.begin(), junk.end(), tag.begin(), tag.end()) - junk.begin()));
    // 300000 zeros are more than four blocks of 64 KiB, so the search has to go through several
    // reads and still come to an end.
    junk.resize(junk.size() + 300000, 0);
    const Extraction extraction = ExtractFile(WriteDocument(junk));
    EXPECT_EQ(extraction.result, QM_ERR_FORMAT);
    EXPECT_FALSE(extraction.output_exists);
}

TEST_F(ZoneWalkTest, OnlyVersion6HeadersGiveTheDocumentKind) {
    // Version 5 documents hold 3 at the kind's offset whatever they are: read
    // as a database, the text zone would be passed over.
    Document document = WithText("kept");
    document.header.version = 5;
    document.header.kind = DocumentKind::Database;
    EXPECT_EQ(ExtractFile(WriteDocument(document)).text, "kept\r");

    // In version 6 the same kind counts, and the subtype then decides: 0x10 leaves the database
    // without text, 0x20 lets the same zone through.
    document.header.version = 6;
    document.zones[0].entry.subtype = 0x10;
    EXPECT_EQ(ExtractFile(WriteDocument(document)).result, QM_ERR_NO_TEXT);
    document.zones[0].entry.subtype = 0x20;
    EXPECT_EQ(ExtractFile(WriteDocument(document)).text, "kept\r");
}

TEST_F(ZoneWalkTest, AStyleSectionThatCannotBeReadDoesNotFailTheText) {
    Document document = WithText("text");
    document.header.kind = DocumentKind::Drawing;
    document.style.marker = "CUTS";
    const Extraction with_text = ExtractFile(WriteDocument(document));
    EXPECT_EQ(with_text.result, QM_OK);
    EXPECT_EQ(with_text.text, "text\r");

    // With only an object left, the same bad style section gives the no-text result, so its
    // failure does not turn into a format error either.
    document.zones.clear();
    document.AddObjectZone({awbuilder::PlainObject()});
    EXPECT_EQ(ExtractFile(WriteDocument(document)).result, QM_ERR_NO_TEXT);
}

struct BrokenWalkCase {
    const char* what;
    Document document;
    int result;
};

TEST_F(ZoneWalkTest, BrokenZoneListsEndTheWalk) {
    // Each document differs from a plain one-zone document in a single field, so the result can be
    // put down to that field.
    Document short_entry = WithText("x");
    short_entry.zones[0].entry.length = 12;
    Document zone_number = WithText("x");
    zone_number.zones[0].entry.number = 5;
    Document no_tag = WithText("x");
    no_tag.zones[0].tagged = false;
    const BrokenWalkCase cases[] = {
        {"entry shorter than 16 bytes", short_entry, QM_ERR_FORMAT},
        {"zone number above the count", zone_number, QM_ERR_FORMAT},
        {"no zone tag at all", no_tag, QM_ERR_FORMAT},
    };
    for (const BrokenWalkCase& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(ExtractFile(WriteDocument(test.document)).result, test.result);
    }
}

}  // namespace
}  // namespace filter_test
