/*
 * Pins down the exact characters that FormatValue produces for numbers, dates and times, and which
 * format LookUpCellFormat picks for a style. Format calls the formatter with a local buffer and
 * hands back the text and the result code; FormatPlain builds the format from a FormatCase and
 * expects success. Two parameterised suites run their case tables through FormatPlain, while the
 * separate tests cover refusals, length limits and database cells. Results are compared byte for
 * byte, with the non-ASCII parts written as hex escapes.
 */
#include "filter/cells/value_format.h"

#include <gtest/gtest.h>

#include <string>

#include "contracts/result_codes.h"

namespace {

using cells::FormatValue;
using cells::ValueToFormat;

// Filled by position in the case tables, so the member order is part of every case.
struct FormatCase {
    double value;
    uint8_t kind;
    uint8_t decimals;
    bool thousands;
    bool parentheses;
    std::string expected;
};

// Gives an empty string on failure, so no test depends on what the buffer holds then; the code
// tells a failure from an empty text.
std::string Format(const ValueToFormat& value, const CellFormat& format, int* code) {
    char out[cells::kFormattedValueCapacity];
    *code = FormatValue(value, format, out);
    return *code == 0 ? std::string(out) : std::string();
}

// The defaults describe a real number outside a database. The last member passed to Format is
// false, so the text comes without quotes.
std::string FormatPlain(const FormatCase& c, int cell_kind = kCellReal, bool in_database = false) {
    CellFormat format{};
    format.kind = c.kind;
    format.decimals = c.decimals;
    format.thousands = c.thousands;
    format.parentheses = c.parentheses;
    int code;
    std::string text = Format({c.value, cell_kind, in_database, false}, format, &code);
    EXPECT_EQ(code, 0) << c.value;
    return text;
}

class NumberFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, GivesItsText) { EXPECT_EQ(FormatPlain(GetParam()), GetParam().expected); }

// Digits are cut rather than rounded to the decimals: 12345 is 1.2345e+4 and two decimals leave
// 1.23e+4. The percent kind scales first, so 0.125 becomes 12.5 and then loses its fraction at
// zero decimals. The general kind keeps 12 significant digits, which is why 123456789012.75 shows
// no fraction. At 1e16 the fixed kind gives #Precision! where the general kind changes to an
// exponent.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFormat,
    testing::Values(
        FormatCase{1234.5, 4, 2, true, false, "1,234.50"},
        FormatCase{1234.5, 1, 2, true, false,
                   "\x5C"
                   "1,234.50"},
        FormatCase{-1234.5, 4, 2, true, true, "(1,234.50)"}, FormatCase{-1234.5, 4, 2, true, false, "-1,234.50"},
        FormatCase{1234567.25, 0, 0, true, false, "1,234,567.25"}, FormatCase{0.125, 2, 1, false, false, "12.5%"},
        FormatCase{0.125, 2, 0, false, false, "12%"},  // cut, not rounded
        FormatCase{12345, 3, 2, false, false, "1.23e+4"}, FormatCase{0.00123, 3, 2, false, false, "1.23e-3"},
        FormatCase{0.5, 3, 1, false, false, "0.5e+0"},
        FormatCase{0.05, 3, 2, false, false, "5.00e-2"},  // one point only
        FormatCase{1.5, 3, 0, false, false, "1.e+0"}, FormatCase{0, 3, 0, false, false, "0e+0"},
        FormatCase{1e16, 4, 2, false, false, "#Precision!"}, FormatCase{-1e16, 4, 2, false, true, "#Precision!"},
        FormatCase{1e16, 0, 0, false, false, "1e+16"}, FormatCase{1e100, 0, 0, false, false, "1e+100"},
        FormatCase{1.2345678901e15, 0, 0, true, false, "1.2345678901e+15"},
        // The decimals apply to the digits, never to the exponent.
        FormatCase{1.5e15, 1, 2, false, false,
                   "\x5C"
                   "1.50e+15"},
        FormatCase{3.14159265358979, 0, 0, false, false, "3.14159265359"},
        FormatCase{123456789012.75, 0, 0, false, false, "123456789012"},
        FormatCase{123456789012.75, 4, 0, true, false, "123,456,789,012"}, FormatCase{1e-13, 0, 0, false, false, "0"},
        FormatCase{-1e-13, 0, 0, false, false, "-0"},
        FormatCase{100, 0, 3, false, false, "100"},  // the general format ignores decimals
        FormatCase{5, 1, 2, false, false,
                   "\x5C"
                   "5.00"},
        FormatCase{31, 4, 0, false, false, "31"}));

TEST(NumberFormat, TooLongOrUnknownIsAFormatError) {
    // Sixty decimals cannot fit the text limit, and kind 18 is not a known format; both give the
    // same code.
    for (CellFormat format : {CellFormat{{}, 4, 60, 0, 0}, CellFormat{{}, 18, 0, 0, 0}}) {
        int code;
        Format({1, kCellReal, false, false}, format, &code);
        EXPECT_EQ(code, QM_ERR_FORMAT) << int(format.kind);
    }
    int code;
    // 46 decimals make 48 characters with "1.", then the sign and parentheses reach 50.
    EXPECT_EQ(Format({-1, kCellReal, false, false}, CellFormat{{}, 4, 46, 0, 0}, &code).size(), 49u);
    // The parentheses replace the minus sign but take one character more, so the 49 characters
    // accepted above become 50 and are refused.
    Format({-1, kCellReal, false, false}, CellFormat{{}, 4, 46, 0, 1}, &code);
    EXPECT_EQ(code, QM_ERR_FORMAT);
}

// The quotes come on top of the 49-character limit. This text has 51 characters, so the buffer
// needs at least 52 with the terminator.
TEST(NumberFormat, LongestValueFitsWithItsQuotes) {
    int code;
    std::string text = Format({-1, kCellReal, false, true}, CellFormat{{}, 4, 46, 0, 0}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(text, "\"-1." + std::string(46, '0') + "\"");
}

// Day values count from 1904-01-01.
constexpr double kHeiseiFirstDay = 32516 - 1462;  // 1989-01-08
// The first number is the day's serial in the 1900 date system, where 1904-01-01 is 1462.
// Subtracting gives 43586 - 1462 = 42124 days after the 1904 start.
constexpr double kReiwaFirstDay = 43586 - 1462;   // 2019-05-01

// Macros, so that they join with neighbouring literals at compile time. Being separate literals,
// they also end their hex escapes before a following digit such as "1".
#define NEN "\x94\x4E"
#define GATSU "\x8C\x8E"
#define NICHI "\x93\xFA"

class DateFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(DateFormat, GivesItsText) { EXPECT_EQ(FormatPlain(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DateFormat,
    testing::Values(FormatCase{0, 6, 0, false, false, "1904" NEN "1" GATSU "1" NICHI},
                    FormatCase{0, 8, 0, false, false, "1904" NEN "1" GATSU "1" NICHI " (\x8B\xE0)"},  // a Friday
                    FormatCase{0, 9, 0, false, false, "1904" NEN "1" GATSU "1" NICHI " \x8B\xE0\x97\x6A\x93\xFA"},
                    FormatCase{0, 5, 0, false, false, "04. 1. 1"}, FormatCase{-1402, 5, 0, false, false, "00. 2.28"},
                    FormatCase{-1401, 5, 0, false, false, "00. 3. 1"},  // 1900 counts 366 days
                    FormatCase{kHeiseiFirstDay, 10, 0, false, false, "H1. 1. 8"},
                    FormatCase{kHeiseiFirstDay - 1, 10, 0, false, false, "S64. 1. 7"},
                    FormatCase{kReiwaFirstDay - 1, 10, 0, false, false, "H31. 4.30"},
                    FormatCase{kReiwaFirstDay, 10, 0, false, false, "R1. 5. 1"},
                    FormatCase{43831 - 1462, 10, 0, false, false, "R2. 1. 1"},
                    FormatCase{kReiwaFirstDay, 11, 0, false, false,
                               "\x97\xDF\x98\x61"
                               "1" NEN "5" GATSU "1" NICHI},
                    FormatCase{kHeiseiFirstDay, 12, 0, false, false,
                               "\x95\xBD\x90\xAC"
                               "1" NEN "1" GATSU "8" NICHI " (\x93\xFA)"},
                    FormatCase{0, 13, 0, false, false,
                               "\x96\xBE\x8E\xA1"
                               "37" NEN "1" GATSU "1" NICHI " \x8B\xE0\x97\x6A\x93\xFA"},
                    FormatCase{0.5, 14, 0, false, false, "12:00PM"}, FormatCase{0, 14, 0, false, false, "12:00AM"},
                    FormatCase{0.75, 15, 0, false, false, "6:00:00PM"}, FormatCase{0.75, 16, 0, false, false, "18:00"},
                    FormatCase{0.75, 17, 0, false, false, "18:00:00"},
                    FormatCase{0.5 + 1.0 / 86400 * 61, 17, 0, false, false, "12:01:01"},
                    // Rounding the seconds carries into the next day, and its weekday.
                    FormatCase{0.9999999, 8, 0, false, false, "1904" NEN "1" GATSU "2" NICHI " (\x93\x79)"},
                    FormatCase{0.9999999, 17, 0, false, false, "0:00:00"}));

TEST(DateFormat, ValueBeyondAnyCalendarIsAFormatError) {
    // The range has to be checked before the value becomes an integer, since converting 1e300 is
    // undefined in C++. Three million days is about 8,200 years, which passes the year 10000.
    for (double value : {1e300, -1e300, 3e6}) {
        int code;
        Format({value, kCellReal, false, false}, CellFormat{{}, 5, 0, 0, 0}, &code);
        EXPECT_EQ(code, QM_ERR_FORMAT) << value;
    }
}

// Inside a database the cell's kind can overrule the format. A date with a number format falls
// back to the short date, a time with a date format to hours and minutes, and variant or
// calculated numbers with a date or time format to the general number. A plain number cell does
// follow a date format.
TEST(DatabaseFormat, KeepsNumbersDatesAndTimesApart) {
    struct Case {
        int cell_kind;
        uint8_t format_kind;
        double value;
        std::string expected;
    };
    for (const Case& c : {Case{kCellDate, 4, 0, "04. 1. 1"}, Case{kCellVariantNumber, 6, 2.5, "2.5"},
                          Case{kCellCalculatedNumber, 17, 2.5, "2.5"}, Case{kCellTime, 5, 0.75, "6:00PM"},
                          Case{kCellTime, 17, 0.75, "18:00:00"}, Case{kCellNumber, 5, 0, "04. 1. 1"}}) {
        EXPECT_EQ(FormatPlain({c.value, c.format_kind, 0, false, false, ""}, c.cell_kind, true), c.expected)
            << c.cell_kind << "/" << int(c.format_kind);
    }
}

TEST(FormatLookUp, FollowsTheStyleMapIntoTheTable) {
    // Style 0 maps to 1, the fixed format, and style 1 to 0, the general one. The 7 points past
    // the two formats.
    const uint16_t style_map[] = {1, 0, 7};
    const CellFormat formats[] = {CellFormat{{}, 0, 0, 0, 0}, CellFormat{{}, 4, 2, 0, 0}};
    cells::FormatTables tables{true, style_map, 3, formats, 2};
    EXPECT_EQ(cells::LookUpCellFormat(tables, 0).kind, 4);
    EXPECT_EQ(cells::LookUpCellFormat(tables, 1).kind, 0);
    EXPECT_EQ(cells::LookUpCellFormat(tables, 2).kind, 4);  // past the table: its last format
    EXPECT_EQ(cells::LookUpCellFormat(tables, 3).kind, 0);  // past the map: general
    EXPECT_EQ(cells::LookUpCellFormat(tables, -1).kind, 0);
    // With no formats there is no last one to fall back on: limiting the mapped 1 to count - 1
    // would give -1, so an empty table must be caught first.
    cells::FormatTables no_cell_record{true, style_map, 3, nullptr, 0};
    EXPECT_EQ(cells::LookUpCellFormat(no_cell_record, 0).kind, 0);
}

}  // namespace
