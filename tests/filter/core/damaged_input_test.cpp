// Damaged documents: every prefix of a document and every length word set to
// 0, negative or past the end. Each must end with one of the filter's results,
// keep the deletion rules and leave no temporary file behind.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "tests/filter/core/filter_fixture.h"

namespace filter_test {
namespace {

using awbuilder::Bytes;

constexpr int kFilterResults[] = {QM_OK,         QM_ERR_NO_MEMORY,      QM_ERR_CANT_OPEN,  QM_ERR_CANT_READ,
                                  QM_ERR_FORMAT, QM_ERR_NO_TEXT,        QM_ERR_STOPPED_BY_OLE,
                                  QM_ERR_LENGTH_OVER, QM_ERR_OLE_NOT_SUPPORTED};

// A document with a zone of every kind the core reads, and an embedded one.
Bytes EveryZoneDocument() {
    awbuilder::Document inner;
    inner.AddTextZone({awbuilder::Text("inner")});
    awbuilder::Document document;
    document.header.kind = awbuilder::DocumentKind::Drawing;
    document.header.title = "Title";
    document.header.author = "Author";
    document.AddTextZone({awbuilder::Text("A\tB"), awbuilder::ParagraphEnd(), awbuilder::Text("C")});
    document.AddZone(awbuilder::SkippedZoneA({Bytes(6), Bytes(3)}));
    document.AddZone(awbuilder::SkippedZoneB({Bytes(5)}));
    document.AddObjectZone({awbuilder::PlainObject(), awbuilder::BlockObject(Bytes(4)),
                            awbuilder::EmbeddedDocument(inner), awbuilder::DataLessObject()});
    document.AddZone(awbuilder::RawZone(9, Bytes{0, 0, 0, 2, 1, 2}));
    document.style.styles = {{0, 1}, {2, 3}};
    return document.Build();
}

constexpr uint32_t kSkipEmbedded = QM_FLAG_FORM_1;
constexpr uint32_t kExtractEmbedded = QM_FLAG_FORM_1 | QM_FLAG_EXTRACT_EMBEDDED;
constexpr uint32_t kTolerateEmbedded = QM_FLAG_FORM_1 | QM_FLAG_EXTRACT_EMBEDDED | QM_FLAG_TOLERATE_EMBEDDED;

class DamagedInputTest : public FilterTest {
protected:
    static constexpr std::initializer_list<uint32_t> kEmbeddedFlagSets = {kSkipEmbedded, kExtractEmbedded,
                                                                          kTolerateEmbedded};

    void SetUp() override { KeepTemporaryFilesInFolder(); }

    // Runs the file export with each of flag sets, then GetProperty, and
    // checks what they leave.
    void ExpectHandled(const Bytes& bytes, std::initializer_list<uint32_t> flag_sets = kEmbeddedFlagSets) {
        const std::string source = WriteDocument(bytes);
        const ExtractReport report = ReportFor();
        for (uint32_t flags : flag_sets) {
            const Extraction extraction = ExtractFile(source, OptionsFor("UTF-8", flags), report);
            ASSERT_NE(std::find(std::begin(kFilterResults), std::end(kFilterResults), extraction.result),
                      std::end(kFilterResults))
                << extraction.result;
            const bool deleted = extraction.result == QM_ERR_NO_TEXT || extraction.result == QM_ERR_OLE_NOT_SUPPORTED;
            if (deleted) {
                ASSERT_FALSE(extraction.output_exists);
            }
            ASSERT_EQ(FilesInFolder(), std::vector<std::string>{"doc.cwk"});
        }
        DocProperties properties;
        const ExtractOptions options = OptionsFor("UTF-8");
        const int result = GetProperty(source.c_str(), &options, &properties, &report);
        ASSERT_TRUE(result == QM_OK || result == QM_ERR_FORMAT) << result;
    }

    // Every prefix up to every_prefix_up_to bytes, and about 150 more spread over the rest.
    void ExpectPrefixesHandled(const Bytes& bytes, size_t every_prefix_up_to, std::initializer_list<uint32_t> flag_sets) {
        const size_t stride = std::max<size_t>(1, bytes.size() / 150);
        for (size_t length = 0; length < bytes.size(); length += length < every_prefix_up_to ? 1 : stride) {
            SCOPED_TRACE(length);
            ExpectHandled(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)), flag_sets);
            if (HasFatalFailure()) return;
        }
    }
};

TEST_F(DamagedInputTest, EveryPrefixOfABuilderDocument) {
    ExpectPrefixesHandled(EveryZoneDocument(), SIZE_MAX, kEmbeddedFlagSets);
}

TEST_F(DamagedInputTest, EveryLengthWordSetToZeroNegativeOrPastTheEnd) {
    const Bytes document = EveryZoneDocument();
    const uint32_t damaged_lengths[] = {0, 0xFFFFFFFF, 0x7FFFFFF0};
    // From the end of the fixed header on, every offset may hold a length word.
    for (size_t at = 300; at + 4 <= document.size(); ++at) {
        for (uint32_t length : damaged_lengths) {
            SCOPED_TRACE(std::to_string(at) + ": " + std::to_string(length));
            Bytes damaged = document;
            for (int k = 0; k < 4; ++k) damaged[at + k] = static_cast<uint8_t>(length >> (24 - 8 * k));
            ExpectHandled(damaged, {kTolerateEmbedded});
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(DamagedInputTest, EveryPrefixOfTheCorpusDocuments) {
    if (!CorpusPresent()) GTEST_SKIP() << "no corpus at " << QM_CORPUS_DIR;
    for (const auto& entry : std::filesystem::directory_iterator(QM_CORPUS_DIR)) {
        if (entry.path().extension() != ".cwk") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string text = ReadWholeFile(entry.path().string());
        // Every prefix through the header and the first zones, then a sample of the rest.
        ExpectPrefixesHandled(Bytes(text.begin(), text.end()), 4096, {kSkipEmbedded});
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace filter_test
