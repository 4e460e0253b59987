// Embedded documents: the filter hands them back to the dispatcher, which
// extracts them into the outer output, limits how deep they nest and keeps
// a shared output budget.
#include <string>

#include "tests/dispatcher/dispatcher_fixture.h"

namespace {

using awbuilder::Text;

// Embeds documents in one another, writes the outermost to the scratch folder and checks the text,
// the result code and the errors reported on the way. Most tests enter through the fixture's
// TextOf and so through GetText_V4; one sends the text to a callback stream, and the last calls
// ExtractNestedToFile directly. The errors gather in the list shared through KeepError, in the
// order in which the levels report them, which the nesting limit tests compare exactly.
constexpr uint32_t kEmbedded = QM_FLAG_EXTRACT_EMBEDDED;
// With the tolerate flag, an embedded document that cannot be extracted is left out and the outer
// call still gives QM_OK; without it the failure passes up through each enclosing level.
constexpr uint32_t kTolerant = QM_FLAG_EXTRACT_EMBEDDED | QM_FLAG_TOLERATE_EMBEDDED;
// Has an effect on the tests together with output_limit, which they set after Utf8Options has
// filled in QM_NO_OUTPUT_LIMIT.
constexpr uint32_t kSharedBudget = QM_FLAG_LIMIT_OUTPUT | QM_FLAG_SHARE_BUDGET;

// "Outer\r", then the embedded document's text, then "After\r".
awbuilder::Document Embedding(const awbuilder::Document& inner) {
    awbuilder::Document document = TextDocument({Text("Outer")});
    // The plain object comes first and adds nothing to the expected text, so the embedded document
    // is found although it is not the first object in its zone.
    document.AddObjectZone({awbuilder::PlainObject(), awbuilder::EmbeddedDocument(inner)});
    document.AddTextZone({Text("After")});
    return document;
}

// Documents embedded in each other five deep, as a document that embeds
// itself would nest without end: "Level 0" holds "Level 1", and so on.
awbuilder::Document NestedFiveDeep() {
    // Built from the inside out: it starts with the innermost document, and each round wraps the
    // result in the next lower level. That makes six documents, levels 0 to 5.
    awbuilder::Document document = TextDocument({Text("Level 5")});
    for (int level = 4; level >= 0; --level) {
        awbuilder::Document outer = TextDocument({Text("Level " + std::to_string(level))});
        outer.AddObjectZone({awbuilder::EmbeddedDocument(document)});
        // Must come after the embedding above, which still needs the inner document that this
        // replaces.
        document = outer;
    }
    return document;
}

TEST_F(DispatcherTest, AnEmbeddedDocumentsTextStandsWhereItIsEmbedded) {
    const std::string path = Write("outer.cwk", Embedding(TextDocument({Text("Inner")})));
    int32_t result = -1;
    EXPECT_EQ(TextOf(path, Utf8Options(kEmbedded), &result), "Outer\rInner\rAfter\r");
    EXPECT_EQ(result, QM_OK);
}

TEST_F(DispatcherTest, AnEmbeddedDocumentGetsItsOwnSourceText) {
    // These are the Shift_JIS codes of two hiragana, expected below as E3 81 82 and E3 81 84 in
    // UTF-8, while the text around them is plain ASCII.
    const std::string path = Write("outer.cwk", Embedding(TextDocument({awbuilder::TextHex("82a0 82a2")})));
    EXPECT_EQ(TextOf(path, Utf8Options(kEmbedded)), "Outer\r\xe3\x81\x82\xe3\x81\x84\rAfter\r");
}

TEST_F(DispatcherTest, TextOnlyInAnEmbeddedDocumentCountsAsText) {
    awbuilder::Document document;
    document.AddObjectZone({awbuilder::EmbeddedDocument(TextDocument({Text("Only inside")}))});
    int32_t result = -1;
    EXPECT_EQ(TextOf(Write("outer.cwk", document), Utf8Options(kEmbedded), &result), "Only inside\r");
    EXPECT_EQ(result, QM_OK);
}

TEST_F(DispatcherTest, NestingStopsBelowTheThirdLevel) {
    const std::string path = Write("deep.cwk", NestedFiveDeep());
    int32_t result = -1;
    // Level 4 is refused, so level 5 inside it is not reached. The dispatcher reports the refusal
    // once, with level 4, and under tolerance the filter adds no error of its own.
    EXPECT_EQ(TextOf(path, Utf8Options(kTolerant), &result), "Level 0\rLevel 1\rLevel 2\rLevel 3\r");
    EXPECT_EQ(result, QM_OK);
    const std::vector<ReportedError> expected = {{4, "Drovix", QM_ERR_OLE_OUT_OF_LIMIT}};
    EXPECT_EQ(reported_errors, expected);
}

TEST_F(DispatcherTest, WithoutToleranceTheNestingLimitFailsEveryLevel) {
    int32_t result = -1;
    TextOf(Write("deep.cwk", NestedFiveDeep()), Utf8Options(kEmbedded), &result);
    EXPECT_EQ(result, QM_ERR_OLE_NOT_SUPPORTED);
    // Innermost first: the dispatcher refuses level 4, then the filter fails at levels 3, 2, 1 and
    // 0 as the calls return. The caller sees the filter's code, not the dispatcher's
    // QM_ERR_OLE_OUT_OF_LIMIT.
    const std::vector<ReportedError> expected = {{4, "Drovix", QM_ERR_OLE_OUT_OF_LIMIT},
                                                 {3, "Ostrel", QM_ERR_OLE_NOT_SUPPORTED},
                                                 {2, "Ostrel", QM_ERR_OLE_NOT_SUPPORTED},
                                                 {1, "Ostrel", QM_ERR_OLE_NOT_SUPPORTED},
                                                 {0, "Ostrel", QM_ERR_OLE_NOT_SUPPORTED}};
    EXPECT_EQ(reported_errors, expected);
}

TEST_F(DispatcherTest, ASharedBudgetEndsTheTextInsideTheEmbeddedDocument) {
    const std::string inner_text(400, 'x');
    const std::string path = Write("outer.cwk", Embedding(TextDocument({Text(inner_text)})));
    // "Outer\r" takes 6 bytes, so 6 leaves nothing for the embedded text, 7 leaves one byte, and
    // 405 cuts off just the last of its 400. The text up to the limit is kept although the call
    // reports an error.
    for (uint32_t limit : {6u, 7u, 100u, 405u}) {
        ExtractOptions options = Utf8Options(kEmbedded | kSharedBudget);
        options.output_limit = limit;
        int32_t result = -1;
        const std::string text = TextOf(path, options, &result);
        EXPECT_EQ(result, QM_ERR_LENGTH_OVER) << "limit " << limit;
        EXPECT_EQ(text, ("Outer\r" + inner_text).substr(0, limit)) << "limit " << limit;
    }
}

TEST_F(DispatcherTest, ASharedBudgetCountsTheEmbeddedTextForTheRestOfTheDocument) {
    const std::string path = Write("outer.cwk", Embedding(TextDocument({Text("Inner")})));
    ExtractOptions options = Utf8Options(kEmbedded | kSharedBudget);
    options.output_limit = 14;  // "Outer\rInner\r" is 12 bytes, "After\r" does not fit
    int32_t result = -1;
    EXPECT_EQ(TextOf(path, options, &result), "Outer\rInner\rAf");
    EXPECT_EQ(result, QM_ERR_LENGTH_OVER);
    // The three parts take 6 bytes each, 18 in all. Filling the budget exactly is no overrun.
    options.output_limit = 18;
    EXPECT_EQ(TextOf(path, options, &result), "Outer\rInner\rAfter\r");
    EXPECT_EQ(result, QM_OK);
}

TEST_F(DispatcherTest, NestedExtractionToAStreamAppendsToIt) {
    const std::string path = Write("outer.cwk", Embedding(TextDocument({Text("Inner")})));
    std::string received;
    MerrowStream stream = MerrowStreamFromCallback(
        [](void* context, int32_t length, const void* bytes) -> int32_t {
            static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), static_cast<size_t>(length));
            // Returning the full length tells the stream that all the bytes were taken.
            return length;
        },
        &received);
    const ExtractOptions options = Utf8Options(kEmbedded);
    EXPECT_EQ(GetTextToStream(path.c_str(), stream, &options, &KeepError, DRV_SOURCE_TEXT_AUTO), QM_OK);
    MerrowReleaseStream(stream);
    EXPECT_EQ(received, "Outer\rInner\rAfter\r");
}

TEST_F(DispatcherTest, NestedCallsFromOutsideAChainAreTopLevelAndCounted) {
    const std::string inner = Write("inner.cwk", TextDocument({Text("Inner")}));
    const std::string output_path = folder_.File("out.txt");
    CdrFile output = CdrOpenFile(output_path.c_str(), "wb");
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(CdrWrite("Before|", 1, 7, output), 7);
    CdrSource source = CdrMakeSource(inner.c_str());
    ASSERT_NE(source, nullptr);
    const ExtractOptions options = Utf8Options(kEmbedded);
    ExtractReport report{};
    // Starts at the 7 bytes already written as "Before|". The nested call adds the 6 bytes of
    // "Inner\r" to it, which gives 13.
    report.output_byte_count = 7;
    // Its address is passed as the last argument below, standing for a context that does not come
    // from the library. The call must succeed as a top-level one.
    int foreign = 0;
    EXPECT_EQ(ExtractNestedToFile(source, output, &options, &report, &foreign), QM_OK);
    EXPECT_EQ(report.output_byte_count, 13u);
    EXPECT_EQ(ExtractNestedToFile(reinterpret_cast<CdrSource>(&foreign), output, &options, &report, nullptr),
              QM_ERR_CANT_DETECT_FILE);
    EXPECT_EQ(ExtractNestedToFile(source, output, nullptr, &report, nullptr), QM_ERR_SYSTEM);
    CdrReleaseSource(source);
    // Closing comes before the file is read back, so that buffered output has reached it. The
    // contents then also show that the two refused calls wrote nothing.
    CdrCloseFile(output);
    EXPECT_EQ(Contents(output_path), "Before|Inner\r");
}

}  // namespace
