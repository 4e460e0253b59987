// Sampling a document's text and telling its character set from the sample.
#include <string>

#include <gtest/gtest.h>

#include "builder/document_builder.h"
#include "contracts/records.h"
#include "dispatcher/source_text.h"
#include "dispatcher/text_sample.h"

namespace {

using drovix::Bytes;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(SampleText, TakesTheRunsOfEveryTextZoneInOrder) {
    awbuilder::Document document;
    document.AddTextZone({awbuilder::Text("Hello"), awbuilder::ParagraphEnd(), awbuilder::Text("World")});
    document.AddObjectZone({awbuilder::PlainObject()});
    document.AddTextZone({awbuilder::Text("Again")});
    EXPECT_EQ(drovix::SampleText(document.Build()), BytesOf("Hello\rWorldAgain"));
}

TEST(SampleText, StopsAtItsBound) {
    awbuilder::Document document;
    document.AddTextZone({awbuilder::Text("abcdef"), awbuilder::Text("ghij")});
    EXPECT_EQ(drovix::SampleText(document.Build(), 8), BytesOf("abcdefgh"));
}

TEST(SampleText, PassesOverARunWhoseChunkDoesNotMatchItsTable) {
    awbuilder::TextRun damaged = awbuilder::Text("broken");
    damaged.chunk_length = 4000;
    awbuilder::Document document;
    document.AddTextZone({awbuilder::Text("kept"), damaged});
    document.AddTextZone({awbuilder::Text("next")});
    EXPECT_EQ(drovix::SampleText(document.Build()), BytesOf("keptnext"));
}

TEST(SampleText, ADocumentCutShortGivesWhatIsThere) {
    awbuilder::Document document;
    document.AddTextZone({awbuilder::Text("first"), awbuilder::Text("second")});
    Bytes bytes = document.Build();
    const std::string built(bytes.begin(), bytes.end());
    bytes.resize(built.find("second") + 3);
    EXPECT_EQ(drovix::SampleText(bytes), BytesOf("first"));
}

struct SourceTextCase {
    const char* what;
    std::string text;
    uint16_t code;
};

TEST(SourceTextOfSample, TellsShiftJisMacRomanAndLatin1Apart) {
    const SourceTextCase cases[] = {
        {"plain ASCII", "The quick brown fox.", QM_SOURCE_TEXT_MAC_ROMAN},
        {"nothing", "", QM_SOURCE_TEXT_MAC_ROMAN},
        // "こんにちは、世界" and a katakana word with ASCII around it.
        {"hiragana and kanji", "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81\x41\x90\xa2\x8a\x45",
         QM_SOURCE_TEXT_SHIFT_JIS},
        {"katakana in ASCII", "Type \x83\x65\x83\x4c\x83\x58\x83\x67 here", QM_SOURCE_TEXT_SHIFT_JIS},
        // Mac OS Roman: curly quotes, "café", "Müller", an ellipsis.
        {"Mac curly quotes", "\xd2Hello,\xd3 she said\xc9", QM_SOURCE_TEXT_MAC_ROMAN},
        {"Mac accents", "caf\x8e au lait, M\x9fller", QM_SOURCE_TEXT_MAC_ROMAN},
        // Latin-1: "café crème", and German whose accented letters all pair
        // up with the next byte: "Die Größe von Köln."
        {"Latin-1 accents", "caf\xe9 cr\xe8me", QM_SOURCE_TEXT_LATIN1},
        {"Latin-1 that reads as pairs", "Die Gr\xf6\xdf" "e von K\xf6ln.", QM_SOURCE_TEXT_LATIN1},
        // Shift-JIS that cannot be: a lead byte before a control code.
        {"broken pair", "\x82\xa0\x82\r", QM_SOURCE_TEXT_MAC_ROMAN},
        // Half-width katakana alone read better as Western punctuation.
        {"half-width only", "\xb1\xb2\xb3", QM_SOURCE_TEXT_MAC_ROMAN},
    };
    for (const SourceTextCase& c : cases) {
        EXPECT_EQ(drovix::SourceTextOfSample(BytesOf(c.text)), c.code) << c.what;
    }
}

TEST(SourceTextOfDocument, LooksAtTheTextNotTheRestOfTheFile) {
    awbuilder::Document document;
    document.header.title = "\x82\xa0\x82\xa2\x82\xa4";  // no text zone holds it
    document.AddTextZone({awbuilder::Text("caf\xe9 cr\xe8me")});
    EXPECT_EQ(drovix::SourceTextOfDocument(document.Build()), QM_SOURCE_TEXT_LATIN1);

    awbuilder::Document japanese;
    japanese.AddTextZone({awbuilder::TextHex("82a0 82a2"), awbuilder::TextHex("82a4")});
    EXPECT_EQ(drovix::SourceTextOfDocument(japanese.Build()), QM_SOURCE_TEXT_SHIFT_JIS);
}

}  // namespace
