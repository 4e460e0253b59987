// CdrClipToBudget cuts this thread's last output to a byte budget without
// splitting a character, an escape sequence, or a two-byte run of ISO-2022.
#include "contracts/caldrun.h"
#include "tests/runtime/convert/filter_sequence.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using convert_test::ConvertLikeTheFilter;
using convert_test::FromHex;
using convert_test::Request;
using convert_test::ToHex;

struct ClipCase {
    const char* source;
    const char* target;
    int32_t byte_order;
    int32_t start_of_output;
    const char* input_hex;
    const char* output_hex;  // what the conversion gives, to show where the cuts can fall
    uint32_t budget;
    int32_t expected;
    bool text_run = false;  // loaded with CdrLoadTextRun: found again the same way
};

const ClipCase kCases[] = {
    // UTF-8: a and e acute (c3 a9), then hiragana a (3 bytes)
    {"ISO-8859-1", "UTF-8", 1, 0, "61e9", "61c3a9", 0, 0},
    {"ISO-8859-1", "UTF-8", 1, 0, "61e9", "61c3a9", 2, 1},
    {"ISO-8859-1", "UTF-8", 1, 0, "61e9", "61c3a9", 3, 3},
    {"WINDOWS31J", "UTF-8", 1, 0, "82a041", "e3818241", 2, 0},
    {"WINDOWS31J", "UTF-8", 1, 0, "82a041", "e3818241", 1000, 4},
    // 2- and 4-byte units; the mark is a unit of its own
    {"ISO-8859-1", "UTF-16", 1, 1, "4142", "feff00410042", 5, 4},
    {"ISO-8859-1", "UTF-16", 1, 1, "4142", "feff00410042", 1, 0},
    {"ISO-8859-1", "ISO-10646-UCS-2", 0, 0, "4142", "41004200", 3, 2},
    {"ISO-8859-1", "ISO-10646-UCS-4", 0, 0, "4142", "4100000042000000", 7, 4},
    {"ISO-8859-1", "ISO-10646-UCS-4", 1, 1, "41", "0000feff00000041", 3, 0},
    // Shift-JIS pairs; half-width katakana are single bytes
    {"WINDOWS31J", "WINDOWS31J", 1, 0, "4182a042", "4182a042", 2, 1},
    {"WINDOWS31J", "WINDOWS31J", 1, 0, "4182a042", "4182a042", 3, 3},
    {"WINDOWS31J", "Shift_JIS-2004", 1, 0, "b182a0", "b182a0", 2, 1},
    // EUC: three-byte SS3 (8f) and two-byte SS2 (8e) sequences
    {"ISO-8859-1", "EUC-JP", 1, 0, "e941", "8fabb141", 2, 0},
    {"ISO-8859-1", "EUC-JP", 1, 0, "e941", "8fabb141", 3, 3},
    {"WINDOWS31J", "EUC-JP", 1, 0, "b141", "8eb141", 1, 0},
    {"WINDOWS31J", "EUC-JP", 1, 0, "b141", "8eb141", 2, 2},
    // GB18030 four-byte codes
    {"WINDOWS31J", "GB18030", 1, 0, "b141", "8431973341", 3, 0},
    {"WINDOWS31J", "GB18030", 1, 0, "b141", "8431973341", 4, 4},
    {"WINDOWS31J", "ChineseGBK", 1, 0, "82a041", "a4a241", 1, 0},
    // ISO-2022-JP: cuts only where the text is back in ASCII
    {"WINDOWS31J", "ISO-2022-JP", 1, 0, "4182a042", "411b244224221b284242", 2, 1},
    {"WINDOWS31J", "ISO-2022-JP", 1, 0, "4182a042", "411b244224221b284242", 8, 1},
    {"WINDOWS31J", "ISO-2022-JP", 1, 0, "4182a042", "411b244224221b284242", 9, 9},
    {"WINDOWS31J", "ISO-2022-JP", 1, 0, "4182a042", "411b244224221b284242", 200, 10},
    {"ISO-8859-1", "ISO-2022-JP", 1, 0, "a541", "1b284a5c1b284241", 4, 0},
    {"ISO-8859-1", "ISO-2022-JP", 1, 0, "a541", "1b284a5c1b284241", 7, 7},
    {"WINDOWS31J", "ISO-2022-JP-2004", 1, 0, "874041", "1b2428512d211b284241", 9, 9},
    {"WINDOWS31J", "ISO-2022-JP-2004", 1, 0, "874041", "1b2428512d211b284241", 6, 0},
    // A Shift-JIS run: 0xD0 is a dash of its own, a second byte after a lead byte.
    {"WINDOWS31J", "UTF-8", 1, 0, "41d042", "412d42", 2, 2, true},
    {"WINDOWS31J", "UTF-8", 1, 0, "82d0d0", "e381b22d", 3, 3, true},
    {"WINDOWS31J", "UTF-16", 1, 0, "82d0d0", "3072002d", 3, 2, true},
};

class ClipToBudget : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipToBudget, EndsOnAWholeCharacter) {
    const ClipCase& c = GetParam();
    Request request;
    request.source = c.source;
    request.target = c.target;
    request.byte_order = c.byte_order;
    request.start_of_output = c.start_of_output;
    request.text_run = c.text_run;
    std::string input = FromHex(c.input_hex);
    convert_test::Outcome outcome = ConvertLikeTheFilter(request, input);
    ASSERT_EQ(outcome.result, 0);
    ASSERT_EQ(ToHex(outcome.output), c.output_hex);
    auto converted = static_cast<int32_t>(outcome.output.size());
    EXPECT_EQ(CdrClipToBudget(input.data(), converted, c.budget, "WINDOWS31J"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Targets, ClipToBudget, testing::ValuesIn(kCases));

// A piece whose character width changes at every character, and one of
// ASCII then Japanese: every whole character is a place to cut, however the
// widths follow each other.
TEST(ClipToBudgetLimits, EveryWholeCharacterOfALargePieceIsAPlace) {
    Request latin1;
    std::string alternating;
    for (int i = 0; i < 20000; ++i) alternating += "a\xe9";  // UTF-8: 61 c3a9, places at 0, 1, 3, 4, 6, ...
    ASSERT_EQ(ConvertLikeTheFilter(latin1, alternating).result, 0);
    for (uint32_t budget : {0u, 1u, 2u, 3u, 5u, 30001u, 30002u, 59998u, 59999u, 60000u, 70000u}) {
        SCOPED_TRACE(budget);
        const uint32_t within = budget < 60000 ? budget : 60000;
        const uint32_t expected = within % 3 == 2 ? within - 1 : within;
        EXPECT_EQ(CdrClipToBudget(alternating.data(), 60000, budget, "WINDOWS31J"), static_cast<int32_t>(expected));
    }

    Request japanese;
    japanese.source = "WINDOWS31J";
    std::string mixed(1000, 'x');
    for (int i = 0; i < 1000; ++i) mixed += "\x82\xa0";  // hiragana a, three bytes in UTF-8
    ASSERT_EQ(ConvertLikeTheFilter(japanese, mixed).result, 0);
    for (const auto& [budget, expected] : {std::pair{999u, 999},
                                           {1000u, 1000},
                                           {1002u, 1000},
                                           {1003u, 1003},
                                           {3999u, 3997},
                                           {4000u, 4000},
                                           {5000u, 4000}}) {
        SCOPED_TRACE(budget);
        EXPECT_EQ(CdrClipToBudget(mixed.data(), 4000, budget, "WINDOWS31J"), expected);
    }
}

TEST(ClipToBudgetLimits, NeverPassesTheConvertedLengthItIsGiven) {
    Request request;
    std::string input = "abcdef";
    ASSERT_EQ(ConvertLikeTheFilter(request, input).result, 0);
    EXPECT_EQ(CdrClipToBudget(input.data(), 4, 100, "WINDOWS31J"), 4);
    EXPECT_EQ(CdrClipToBudget(input.data(), 0, 100, "WINDOWS31J"), 0);
    EXPECT_EQ(CdrClipToBudget(input.data(), -1, 100, "WINDOWS31J"), 0);
}

TEST(ClipToBudgetLimits, GivesNothingWithoutAConversionOnThisThread) {
    Request request;
    ASSERT_EQ(ConvertLikeTheFilter(request, "abcdef").result, 0);
    int32_t on_other_thread = -1;
    std::thread([&] { on_other_thread = CdrClipToBudget("abcdef", 6, 3, "WINDOWS31J"); }).join();
    EXPECT_EQ(on_other_thread, 0);

    request.capacity = 2;  // the next conversion fails, which forgets the last one
    ASSERT_NE(ConvertLikeTheFilter(request, "abcdef").result, 0);
    EXPECT_EQ(CdrClipToBudget("abcdef", 6, 3, "WINDOWS31J"), 0);
}

}  // namespace
