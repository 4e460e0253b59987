// Sampling a document's text and telling its character set from the sample.
#include <algorithm>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "builder/document_builder.h"
#include "contracts/records.h"
#include "contracts/result_codes.h"
#include "dispatcher/source_text.h"
#include "dispatcher/text_sample.h"
#include "tests/dispatcher/scratch_folder.h"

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
        {"Latin-1 that reads as pairs",
         "Die Gr\xf6\xdf"
         "e von K\xf6ln.",
         QM_SOURCE_TEXT_LATIN1},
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

// Bytes that differ from run to run and from place to place, so a run read
// from the wrong offset shows.
awbuilder::TextRun PatternRun(size_t length, size_t seed) {
    Bytes bytes(length);
    for (size_t at = 0; at < length; ++at) bytes[at] = static_cast<uint8_t>(0x20 + (seed * 7 + at) % 0xDF);
    return awbuilder::Text(bytes);
}

// Many short runs (a run table larger than a window, its runs reaching far
// past it), runs of every size up to the longest, an object zone between,
// and a damaged run.
Bytes LargeDocument() {
    std::vector<awbuilder::TextRun> many;
    for (size_t run = 0; run < 2000; ++run) many.push_back(PatternRun(100 + run % 37, run));
    awbuilder::TextRun damaged = PatternRun(300, 1);
    damaged.chunk_length = 299;
    awbuilder::Document document;
    document.AddTextZone(many);
    document.AddObjectZone({awbuilder::PlainObject()});
    document.AddTextZone({PatternRun(65535, 2), PatternRun(1, 3), PatternRun(40000, 4), damaged});
    document.AddTextZone({PatternRun(4464, 5), PatternRun(65535, 6)});
    return document.Build();
}

class SampleDocumentText : public testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = folder_.File(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    [[nodiscard]] int32_t Sample(const char* path, Bytes& sample, size_t max_text = drovix::kSampleTextBytes) {
        sample.clear();
        return drovix::SampleDocumentText(
            path, [&sample](const uint8_t* text, size_t count) { sample.insert(sample.end(), text, text + count); },
            max_text);
    }
    // What the file gives must be what its first MiB gives in memory.
    void ExpectSameSampleAsInMemory(const std::string& what, const Bytes& bytes, size_t max_text) {
        Bytes sample;
        ASSERT_EQ(Sample(Write("doc.cwk", bytes).c_str(), sample, max_text), QM_OK) << what;
        const Bytes start(bytes.begin(), bytes.begin() + std::min(bytes.size(), drovix::kSampleBytes));
        EXPECT_EQ(sample, drovix::SampleText(start, max_text)) << what;
        EXPECT_GT(sample.size(), 1000u) << what;
    }
    ScratchFolder folder_;
};

TEST_F(SampleDocumentText, TakesTheSampleTheDocumentGivesInMemory) {
    const Bytes large = LargeDocument();
    ASSERT_GT(large.size(), 400000u);
    ExpectSameSampleAsInMemory("large, the whole text", large, drovix::kSampleBytes);
    ExpectSameSampleAsInMemory("large, the usual bound", large, drovix::kSampleTextBytes);
    ExpectSameSampleAsInMemory("large, cut inside a run", Bytes(large.begin(), large.begin() + 250001),
                               drovix::kSampleBytes);

    // A tag across the end of the first window.
    awbuilder::Document straddling;
    straddling.AddTextZone({PatternRun(2000, 7)});
    Bytes padded = straddling.Build();
    const size_t tag = std::string(padded.begin(), padded.end()).find("DSET");
    ASSERT_LT(tag, 65534u);
    padded.insert(padded.begin() + static_cast<std::ptrdiff_t>(tag), 65534 - tag, 0);
    ExpectSameSampleAsInMemory("a tag across a window's end", padded, drovix::kSampleBytes);

    awbuilder::Document longer;
    longer.AddTextZone(awbuilder::RunsOf(std::string(1300000, 'w'), 50000));
    const Bytes beyond = longer.Build();
    ASSERT_GT(beyond.size(), drovix::kSampleBytes);
    ExpectSameSampleAsInMemory("longer than the sample reaches", beyond, 2 * drovix::kSampleBytes);
}

TEST_F(SampleDocumentText, RefusesWhatRecognitionRefuses) {
    Bytes sample;
    EXPECT_EQ(Sample(folder_.File("missing.cwk").c_str(), sample), QM_ERR_FILE_NOT_FOUND);
    EXPECT_EQ(Sample(nullptr, sample), QM_ERR_CANT_DETECT_FILE);
    EXPECT_EQ(Sample(Write("short.cwk", {6, 0, 0, 0, 'B', 'O', 'B'}).c_str(), sample), QM_ERR_CANT_DETECT_FILE);
    EXPECT_EQ(Sample(Write("other.cwk", Bytes{6, 0, 0, 0, 'B', 'O', 'B', 'X'}).c_str(), sample),
              QM_ERR_CANT_DETECT_FILE);
    EXPECT_EQ(Sample(Write("bare.cwk", {6, 0, 0, 0, 'B', 'O', 'B', 'O'}).c_str(), sample), QM_OK);
    EXPECT_TRUE(sample.empty());
}

TEST_F(SampleDocumentText, ACharacterSplitBetweenRunsStillCountsAsOne) {
    // "あいう" with each character's two bytes in different runs.
    awbuilder::Document japanese;
    japanese.AddTextZone(
        {awbuilder::TextHex("82"), awbuilder::TextHex("a0 82"), awbuilder::TextHex("a2 82"), awbuilder::TextHex("a4")});
    uint16_t source_text = 0;
    ASSERT_EQ(drovix::SourceTextOfFile(Write("split.cwk", japanese.Build()).c_str(), source_text), QM_OK);
    EXPECT_EQ(source_text, QM_SOURCE_TEXT_SHIFT_JIS);

    // A text longer than the sample, which the sample's size cuts inside a
    // character wherever an odd number of bytes goes before its pairs.
    for (const char* before : {"", "x"}) {
        awbuilder::Document longer;
        std::string text = before;
        while (text.size() < 2 * drovix::kSampleTextBytes) text += "\x82\xa0";
        for (size_t at = 0; at < text.size(); at += 30000)
            longer.AddTextZone({awbuilder::Text(text.substr(at, 30000))});
        ASSERT_EQ(drovix::SourceTextOfFile(Write("longer.cwk", longer.Build()).c_str(), source_text), QM_OK);
        EXPECT_EQ(source_text, QM_SOURCE_TEXT_SHIFT_JIS) << "with \"" << before << "\" before the pairs";
    }

    // A lead byte that ends the text has no trail byte.
    awbuilder::Document cut;
    cut.AddTextZone({awbuilder::TextHex("82a0 82a2"), awbuilder::TextHex("82")});
    ASSERT_EQ(drovix::SourceTextOfFile(Write("cut.cwk", cut.Build()).c_str(), source_text), QM_OK);
    EXPECT_EQ(source_text, QM_SOURCE_TEXT_MAC_ROMAN);
}

}  // namespace
