// The stream a nested extraction writes through: counting, and clipping at
// the shared budget on a whole character.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "contracts/caldrun.h"
#include "contracts/result_codes.h"
#include "dispatcher/nested_output.h"
#include "tests/dispatcher/scratch_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The limit is stored whatever the flags are; whether NestedOutput obeys it depends on
// QM_FLAG_SHARE_BUDGET.
ExtractOptions Options(uint32_t flags, uint32_t limit) {
    ExtractOptions options{};
    std::strcpy(options.charset_name, "UTF-8");
    options.flags = QM_FLAG_FORM_1 | flags;
    options.output_limit = limit;
    return options;
}

// The count stands for bytes the outer extraction has already written, which a shared budget takes
// off the limit: 10 with a count of 4 leaves 6.
ExtractReport ReportWithCount(uint32_t count) {
    ExtractReport report{};
    report.output_byte_count = count;
    return report;
}

// Converts Latin-1 text to UTF-8 the way the filter does before each write,
// so that Caldrun knows the piece being written.
class LastConversion {
public:
    // The member initialisers clear output_ and length_ before this body runs, so they do not wipe
    // the result although they are declared further down.
    explicit LastConversion(const std::string& latin1) {
        CdrConverterSettings settings{};
        settings.one_a = settings.one_b = 1;
        settings.output_form = CDR_FORM_PLAIN;
        const CdrSourceHeader header{0, 0, 1};
        CdrConverterState state{};
        EXPECT_EQ(CdrOpenConverter(&state, &settings, "UTF-8"), 0);
        EXPECT_EQ(CdrAttachSource(&state, &header, "ISO-8859-1"), 0);
        // The converter writes straight into output_, so a test piece must fit in 256 bytes once
        // it is UTF-8.
        state.output.data = reinterpret_cast<char*>(output_);
        state.output_capacity = sizeof(output_);
        Bytes scratch(latin1.size() + 16);
        CdrLoadInput(scratch.data(), latin1.data(), static_cast<int32_t>(latin1.size()),
                     CdrEncodingId("ISO-8859-1", 0));
        EXPECT_EQ(CdrConvert(&state), 0);
        // This counts UTF-8 bytes, not characters: "c\xe9\xe9" is three characters and gives 5.
        length_ = state.output_count;
    }
    // The pointer leads into this object, so the object has to outlive the write that uses it.
    [[nodiscard]] const uint8_t* Data() const { return output_; }
    [[nodiscard]] int32_t Length() const { return length_; }

private:
    uint8_t output_[256] = {};
    int32_t length_ = 0;
};

class NestedOutputTest : public testing::Test {
protected:
    void SetUp() override {
        file_ = CdrOpenFile(path_.c_str(), "wb");
        ASSERT_NE(file_, nullptr);
    }
    // A test that called Written() has left file_ null by now, so the close is then made with a
    // null file.
    void TearDown() override { CdrCloseFile(file_); }

    // What reached the file.
    std::string Written() {
        // Closing comes before reading so that nothing the writer still holds is missed. No write
        // can follow, so tests call this last; clearing file_ keeps TearDown from closing the same
        // file twice.
        CdrCloseFile(file_);
        file_ = nullptr;
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // folder_ has to be declared before path_, whose initialiser calls it; members are initialised
    // in order of declaration.
    ScratchFolder folder_;
    std::string path_ = folder_.File("out.txt");
    CdrFile file_ = nullptr;
};

// Neither the limit of 2 nor the outer count of 100 may hold anything back here. The count covers
// only what this object was offered, 5 + 6 = 11, without the outer 100.
TEST_F(NestedOutputTest, WithoutASharedBudgetEverythingPassesAndIsCounted) {
    const ExtractOptions options = Options(QM_FLAG_LIMIT_OUTPUT, 2);  // the filter's own limit, not ours
    drovix::NestedOutput output(file_, nullptr, options, ReportWithCount(100));
    EXPECT_EQ(drovix::NestedOutput::Write(&output, 5, "Hello"), 5);
    EXPECT_EQ(drovix::NestedOutput::Write(&output, 6, " world"), 6);
    EXPECT_EQ(output.BytesOffered(), 11u);
    EXPECT_FALSE(output.BudgetReached());
    EXPECT_EQ(Written(), "Hello world");
}

TEST_F(NestedOutputTest, ASharedBudgetClipsOnAWholeCharacterAndStopsTheWriter) {
    const ExtractOptions options = Options(QM_FLAG_LIMIT_OUTPUT | QM_FLAG_SHARE_BUDGET, 10);
    drovix::NestedOutput output(file_, nullptr, options, ReportWithCount(4));  // 6 bytes left
    EXPECT_EQ(drovix::NestedOutput::Write(&output, 2, "ab"), 2);
    const LastConversion piece("c\xe9\xe9");  // "céé" is 5 bytes of UTF-8; 4 fit, 3 end on a character
    ASSERT_EQ(piece.Length(), 5);
    // The writer gets -1 although three bytes of the piece do reach the file: the result tells it
    // to stop, not how much was written. The fourth byte would be the first half of the second
    // "é", so it is dropped too.
    EXPECT_EQ(drovix::NestedOutput::Write(&output, piece.Length(), piece.Data()), -1);
    EXPECT_TRUE(output.BudgetReached());
    // Offered bytes include the clipped piece in full: 2 + 5 = 7, while only 5 were written.
    EXPECT_EQ(output.BytesOffered(), 7u);
    EXPECT_EQ(Written(), "abc\xc3\xa9");
}

// The budget is 10 - 7 = 3. Using it up leaves BudgetReached() false; it turns true only with the
// first byte that does not fit, so a text that ends exactly at the limit does not count as cut.
TEST_F(NestedOutputTest, FillingTheBudgetExactlyIsNoOverrunButTheNextByteIs) {
    const ExtractOptions options = Options(QM_FLAG_LIMIT_OUTPUT | QM_FLAG_SHARE_BUDGET, 10);
    drovix::NestedOutput output(file_, nullptr, options, ReportWithCount(7));
    EXPECT_EQ(drovix::NestedOutput::Write(&output, 3, "abc"), 3);
    EXPECT_FALSE(output.BudgetReached());
    const LastConversion piece("d");
    EXPECT_EQ(drovix::NestedOutput::Write(&output, 1, piece.Data()), -1);
    EXPECT_TRUE(output.BudgetReached());
    EXPECT_EQ(Written(), "abc");
}

// In uint32_t, 10 - 12 would wrap to 4294967294 and let everything through, so an outer count
// above the limit has to be treated as a budget of zero.
TEST_F(NestedOutputTest, AnOuterCountPastTheLimitLeavesNoBudget) {
    const ExtractOptions options = Options(QM_FLAG_LIMIT_OUTPUT | QM_FLAG_SHARE_BUDGET, 10);
    drovix::NestedOutput output(file_, nullptr, options, ReportWithCount(12));
    const LastConversion piece("x");
    EXPECT_EQ(drovix::NestedOutput::Write(&output, 1, piece.Data()), -1);
    EXPECT_TRUE(output.BudgetReached());
    EXPECT_EQ(Written(), "");
}

TEST(NestedOutput, WritesToTheCallersStreamAndReportsItsFailure) {
    std::string received;
    const auto collect = [](void* context, int32_t length, const void* bytes) -> int32_t {
        static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), static_cast<size_t>(length));
        return length;
    };
    MerrowStream caller_stream = MerrowStreamFromCallback(collect, &received);
    const ExtractOptions options = Options(0, 0);
    // With a null file the bytes go to the caller's stream instead. The stream made from output is
    // released before the one it passes its bytes to.
    drovix::NestedOutput output(nullptr, caller_stream, options, ExtractReport{});
    MerrowStream stream = output.MakeStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(MerrowWriteStream(stream, 4, "text"), 4);
    EXPECT_EQ(received, "text");
    MerrowReleaseStream(stream);
    MerrowReleaseStream(caller_stream);

    // With neither a file nor a stream to write to, the write fails with -1 instead of claiming
    // four bytes.
    drovix::NestedOutput broken(nullptr, nullptr, options, ExtractReport{});
    EXPECT_EQ(drovix::NestedOutput::Write(&broken, 4, "text"), -1);
}

}  // namespace
