// One table of conversions, the same expected bytes in every build. The
// expected bytes were taken once from glibc's iconv (the ISO-2022 forms from
// its codes for each character, every character in its own set) and
// checked against the code charts for a sample.
#include "tests/runtime/convert/filter_sequence.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using convert_test::ConvertLikeTheFilter;
using convert_test::FromHex;
using convert_test::Request;
using convert_test::ToHex;

struct ConformanceCase {
    const char* source;
    const char* target;
    int32_t byte_order;
    int32_t start_of_output;
    const char* input_hex;
    const char* expected_hex;
};

const ConformanceCase kCases[] = {
    // Shift-JIS "A", hiragana a, NEC row 13 circled one (8740), NEC-selected
    // IBM extension (ED40), IBM extension small roman one (FA40), half-width
    // katakana a (B1), carriage return; in every target.
    {"WINDOWS31J", "ISO-10646-UCS-2", 1, 0, "4182a08740ed40fa40b10d", "0041304224607e8a2170ff71000d"},
    {"WINDOWS31J", "ISO-10646-UCS-4", 1, 0, "4182a08740ed40fa40b10d",
     "00000041000030420000246000007e8a000021700000ff710000000d"},
    {"WINDOWS31J", "UTF-8", 1, 0, "4182a08740ed40fa40b10d", "41e38182e291a0e7ba8ae285b0efbdb10d"},
    {"WINDOWS31J", "UTF-16", 1, 0, "4182a08740ed40fa40b10d", "0041304224607e8a2170ff71000d"},
    {"WINDOWS31J", "ChineseGBK", 1, 0, "4182a08740ed40fa40b10d", "41a4a2a2d9c06ba2a13f0d"},
    {"WINDOWS31J", "GB18030", 1, 0, "4182a08740ed40fa40b10d", "41a4a2a2d9c06ba2a1843197330d"},
    {"WINDOWS31J", "ChineseBIG5", 1, 0, "4182a08740ed40fa40b10d", "413f3ff5e73f3f0d"},
    {"WINDOWS31J", "EUC-JP", 1, 0, "4182a08740ed40fa40b10d", "41a4a23f8fd4e33f8eb10d"},
    {"WINDOWS31J", "EUC-JP-FIX", 1, 0, "4182a08740ed40fa40b10d", "41a4a2ada18fd4e38ff3f38eb10d"},
    {"WINDOWS31J", "WINDOWS31J", 1, 0, "4182a08740ed40fa40b10d", "4182a08740fa5cfa40b10d"},
    {"WINDOWS31J", "ISO-2022-JP", 1, 0, "4182a08740ed40fa40b10d", "411b244224221b28423f3f3f3f0d"},
    {"WINDOWS31J", "Shift_JIS", 1, 0, "4182a08740ed40fa40b10d", "4182a03f3f3fb10d"},
    {"WINDOWS31J", "Shift_JIS-2004", 1, 0, "4182a08740ed40fa40b10d", "4182a08740edb586b3b10d"},
    {"WINDOWS31J", "ISO-2022-JP-2004", 1, 0, "4182a08740ed40fa40b10d",
     "411b244224221b2428512d217a372c351b2849311b28420d"},
    {"WINDOWS31J", "EUC-JIS-2004", 1, 0, "4182a08740ed40fa40b10d", "41a4a2ada1fab7acb58eb10d"},
    {"WINDOWS31J", "ISO-8859-1", 1, 0, "4182a08740ed40fa40b10d", "413f3f3f3f3f0d"},
    {"WINDOWS31J", "KoreanKSC", 1, 0, "4182a08740ed40fa40b10d", "41aaa2a8e73fa5a13f0d"},
    {"WINDOWS31J", "MACINTOSH", 1, 0, "4182a08740ed40fa40b10d", "413f3f3f3f3f0d"},
    // Mac OS Roman curly quotes around "Cafe" with e acute (8E).
    {"MACINTOSH", "ISO-10646-UCS-2", 1, 0, "d24361668ed3", "201c00430061006600e9201d"},
    {"MACINTOSH", "ISO-10646-UCS-4", 1, 0, "d24361668ed3", "0000201c000000430000006100000066000000e90000201d"},
    {"MACINTOSH", "UTF-8", 1, 0, "d24361668ed3", "e2809c436166c3a9e2809d"},
    {"MACINTOSH", "UTF-16", 1, 0, "d24361668ed3", "201c00430061006600e9201d"},
    {"MACINTOSH", "ChineseGBK", 1, 0, "d24361668ed3", "a1b0436166a8a6a1b1"},
    {"MACINTOSH", "GB18030", 1, 0, "d24361668ed3", "a1b0436166a8a6a1b1"},
    {"MACINTOSH", "ChineseBIG5", 1, 0, "d24361668ed3", "a1a74361663fa1a8"},
    {"MACINTOSH", "EUC-JP", 1, 0, "d24361668ed3", "a1c84361668fabb1a1c9"},
    {"MACINTOSH", "EUC-JP-FIX", 1, 0, "d24361668ed3", "a1c84361668fabb1a1c9"},
    {"MACINTOSH", "WINDOWS31J", 1, 0, "d24361668ed3", "81674361663f8168"},
    {"MACINTOSH", "ISO-2022-JP", 1, 0, "d24361668ed3", "1b244221481b28424361663f1b244221491b2842"},
    {"MACINTOSH", "Shift_JIS", 1, 0, "d24361668ed3", "81674361663f8168"},
    {"MACINTOSH", "Shift_JIS-2004", 1, 0, "d24361668ed3", "8167436166857e8168"},
    {"MACINTOSH", "ISO-2022-JP-2004", 1, 0, "d24361668ed3", "1b244221481b28424361661b242851295f1b244221491b2842"},
    {"MACINTOSH", "EUC-JIS-2004", 1, 0, "d24361668ed3", "a1c8436166a9dfa1c9"},
    {"MACINTOSH", "ISO-8859-1", 1, 0, "d24361668ed3", "3f436166e93f"},
    {"MACINTOSH", "KoreanKSC", 1, 0, "d24361668ed3", "a1b04361663fa1b1"},
    {"MACINTOSH", "MACINTOSH", 1, 0, "d24361668ed3", "d24361668ed3"},
    // Latin-1 "cafe" with e acute, space, yen sign.
    {"ISO-8859-1", "UTF-8", 1, 0, "636166e920a5", "636166c3a920c2a5"},
    {"ISO-8859-1", "ISO-8859-1", 1, 0, "636166e920a5", "636166e920a5"},
    {"ISO-8859-1", "WINDOWS31J", 1, 0, "636166e920a5", "6361663f205c"},
    {"ISO-8859-1", "EUC-JP", 1, 0, "636166e920a5", "6361668fabb1205c"},
    {"ISO-8859-1", "ISO-2022-JP", 1, 0, "636166e920a5", "6361663f201b284a5c1b2842"},
    {"ISO-8859-1", "MACINTOSH", 1, 0, "636166e920a5", "6361668e20b4"},
    // Byte orders and the byte-order mark; the mark only for the Unicode
    // units, and no mark for an empty piece.
    {"ISO-8859-1", "ISO-10646-UCS-2", 1, 1, "41e9", "feff004100e9"},
    {"ISO-8859-1", "ISO-10646-UCS-2", 0, 1, "41e9", "fffe4100e900"},
    {"ISO-8859-1", "ISO-10646-UCS-2", 0, 0, "41e9", "4100e900"},
    {"ISO-8859-1", "ISO-10646-UCS-4", 1, 1, "41e9", "0000feff00000041000000e9"},
    {"ISO-8859-1", "ISO-10646-UCS-4", 0, 1, "41e9", "fffe000041000000e9000000"},
    {"ISO-8859-1", "UTF-16", 1, 1, "41e9", "feff004100e9"},
    {"ISO-8859-1", "UTF-16", 0, 1, "41e9", "fffe4100e900"},
    {"ISO-8859-1", "UTF-16", 0, 0, "41e9", "4100e900"},
    {"ISO-8859-1", "UTF-8", 1, 1, "41e9", "41c3a9"},
    {"ISO-8859-1", "EUC-JP", 1, 1, "41e9", "418fabb1"},
    {"ISO-8859-1", "UTF-16", 1, 1, "", ""},
    // Damaged Shift-JIS: a lone lead byte at the end or before a line end,
    // an undefined pair, undefined single bytes, a lead byte before a byte
    // that cannot trail; backslash and tilde stay ASCII.
    {"WINDOWS31J", "UTF-8", 1, 0, "4181", "413f"},
    {"WINDOWS31J", "UTF-8", 1, 0, "41810d0a", "413f0d0a"},
    {"WINDOWS31J", "UTF-8", 1, 0, "854041", "3f41"},
    {"WINDOWS31J", "UTF-8", 1, 0, "a0fdfeff80", "3f3f3f3f3f"},
    {"WINDOWS31J", "UTF-8", 1, 0, "817f41", "3f7f41"},
    {"WINDOWS31J", "UTF-8", 1, 0, "5c7e", "5c7e"},
    {"WINDOWS31J", "Shift_JIS", 1, 0, "5c7e", "5c7e"},
    // Names compare ignoring ASCII case.
    {"windows31j", "utf-8", 1, 0, "82a0", "e38182"},
};

class Conformance : public testing::TestWithParam<ConformanceCase> {};

TEST_P(Conformance, ConvertsToTheExpectedBytes) {
    const ConformanceCase& c = GetParam();
    Request request;
    request.source = c.source;
    request.target = c.target;
    request.byte_order = c.byte_order;
    request.start_of_output = c.start_of_output;
    convert_test::Outcome outcome = ConvertLikeTheFilter(request, FromHex(c.input_hex));
    ASSERT_EQ(outcome.result, 0);
    EXPECT_EQ(ToHex(outcome.output), c.expected_hex);
}

std::string CaseName(const testing::TestParamInfo<ConformanceCase>& info) {
    std::string name = std::to_string(info.index) + "_" + info.param.source + "_to_" + info.param.target;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(AllTargets, Conformance, testing::ValuesIn(kCases), CaseName);

}  // namespace
