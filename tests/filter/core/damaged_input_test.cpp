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

constexpr int kFilterResults[] = {
    QM_OK,          QM_ERR_NO_MEMORY,      QM_ERR_CANT_OPEN,   QM_ERR_CANT_READ,        QM_ERR_FORMAT,
    QM_ERR_NO_TEXT, QM_ERR_STOPPED_BY_OLE, QM_ERR_LENGTH_OVER, QM_ERR_OLE_NOT_SUPPORTED};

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

// A database with a choice field and records past 64, a spreadsheet frame
// after it, a field-label text zone and cell formats: the cell readers' zones.
Bytes CellZoneDocument() {
    awbuilder::Database database;
    awbuilder::Field name("Name");
    awbuilder::Field colour("Colour", awbuilder::FieldType::PopUpMenu);
    colour.items = {"Red", "Green"};
    awbuilder::Field amount("Amount", awbuilder::FieldType::Number);
    awbuilder::Document document;
    amount.format = document.AddCellFormat({4, 2, true, false});
    database.fields = {name, colour, amount};
    database.Add({awbuilder::TextValue("Ann"), awbuilder::NumberValue(2), awbuilder::NumberValue(1234.5)});
    database.Add(70, {awbuilder::TextValue("Bob"), awbuilder::NumberValue(1), std::nullopt});
    document.header.kind = awbuilder::DocumentKind::Database;
    document.AddDatabaseZone(database);
    document.AddSpreadsheetZone(awbuilder::Spreadsheet()
                                    .Set(0, 1, awbuilder::TextCell("frame"))
                                    .Set(65, 0, awbuilder::RealCell(1.5))
                                    .Set(2, 3, awbuilder::FormulaCell(awbuilder::ErrorCell(2))));
    document.AddTextZone({awbuilder::Text("label")}).entry.subtype = 0x20;
    return document.Build();
}

// The offsets of the 32-bit words of a document that hold a small value that
// is not 0, as lengths and counts do: at most `most`, spread over the whole.
std::vector<size_t> SmallWordOffsets(const Bytes& bytes, size_t most) {
    std::vector<size_t> offsets;
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
        const uint32_t word =
            uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
        if (word != 0 && word <= 0xFFFF) offsets.push_back(at);
    }
    if (offsets.size() <= most) return offsets;
    std::vector<size_t> spread;
    for (size_t i = 0; i < most; ++i) spread.push_back(offsets[i * offsets.size() / most]);
    return spread;
}

// The document with the 32-bit word at offset at replaced by word.
Bytes WithWord(Bytes document, size_t at, uint32_t word) {
    for (int k = 0; k < 4; ++k) document[at + k] = static_cast<uint8_t>(word >> (24 - 8 * k));
    return document;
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
    void ExpectPrefixesHandled(const Bytes& bytes, size_t every_prefix_up_to,
                               std::initializer_list<uint32_t> flag_sets) {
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
            ExpectHandled(WithWord(document, at, length), {kTolerateEmbedded});
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(DamagedInputTest, EveryPrefixAndLengthWordOfACellDocument) {
    const Bytes document = CellZoneDocument();
    const Extraction whole = ExtractFile(WriteDocument(document));
    ASSERT_EQ(whole.result, QM_OK);
    // Sound, it reaches both cell readers, the table writer and the formats.
    ASSERT_TRUE(
        whole.text.starts_with("label\r\"Name\",\"Colour\",\"Amount\"\n\"Ann\",\"Green\",\"1,234.50\"\n"
                               "\"Bob\",\"Red\"\n\"\",\"frame\"\n\n\"\",\"\",\"\",\"#DIV/0!\""));
    ASSERT_TRUE(whole.text.ends_with("\n\"1.5\""));
    // Every prefix through the database zone's first blocks, then a sample of the rest.
    ExpectPrefixesHandled(document, 2048, {kSkipEmbedded});
    if (HasFatalFailure()) return;
    for (const size_t at : SmallWordOffsets(document, SIZE_MAX)) {
        for (const uint32_t length : {0u, 0xFFFFFFFFu, 0x7FFFFFF0u}) {
            SCOPED_TRACE(std::to_string(at) + ": " + std::to_string(length));
            ExpectHandled(WithWord(document, at, length), {kSkipEmbedded});
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(DamagedInputTest, LengthWordsOfTheCorpusDocumentsNegativeOrPastTheEnd) {
    if (!CorpusPresent()) GTEST_SKIP() << "no corpus at " << QM_CORPUS_DIR;
    for (const auto& entry : std::filesystem::directory_iterator(QM_CORPUS_DIR)) {
        if (entry.path().extension() != ".cwk") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string text = ReadWholeFile(entry.path().string());
        const Bytes document(text.begin(), text.end());
        for (const size_t at : SmallWordOffsets(document, 100)) {
            for (const uint32_t length : {0xFFFFFFFFu, 0x7FFFFFF0u}) {
                SCOPED_TRACE(std::to_string(at) + ": " + std::to_string(length));
                ExpectHandled(WithWord(document, at, length), {kSkipEmbedded});
                if (HasFatalFailure()) return;
            }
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
