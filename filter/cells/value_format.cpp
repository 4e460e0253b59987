/*
 * Turns a double into the short text a cell shows. The format kind is first adjusted for database
 * cells, then the number or the date path fills a bounded working text, which is copied out with
 * its optional quotes. Numbers are printed from their magnitude and then edited in place, in an
 * order that matters: grouping, currency sign, decimals, exponent, percent sign and last the minus
 * or parentheses. An edit that finds no room is only recorded, and the error is returned once at
 * the end.
 */
#include "filter/cells/value_format.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "contracts/result_codes.h"
#include "filter/cells/date_parts.h"
#include "filter/cells/japanese_texts.h"

namespace cells {
namespace {

constexpr char kCurrencySign = '\x5C';  // the yen sign in Windows-31J
constexpr double kPrecisionLimit = 1e15;
constexpr double kZeroLimit = 1e-12;
constexpr int kMaxIntegerDigits = 11;

// The text being built, bounded at kMaxFormattedLength characters; an edit
// that would pass the bound marks it overflowed and is not made.
class WorkingText {
public:
    void Assign(const char* text) {
        length_ = 0;
        Insert(0, text, static_cast<int>(std::strlen(text)));
    }
    void Append(const char* text) { Insert(length_, text, static_cast<int>(std::strlen(text))); }
    void Append(char c) { Insert(length_, &c, 1); }
    void AppendRepeated(char c, int count) {
        for (int i = 0; i < count && !overflowed_; ++i) Append(c);
    }
    // text must not point into text_, as the tail moves before the copy. It needs no terminator,
    // which lets Append pass a single char. With 48 characters held, two more are refused whole
    // and the text stays as it was.
    void Insert(int position, const char* text, int count) {
        assert(position >= 0 && position <= length_ && count >= 0 && "insertion outside the text");
        if (length_ + count > kMaxFormattedLength) {
            overflowed_ = true;
            return;
        }
        std::memmove(text_ + position + count, text_ + position, length_ - position);
        std::memcpy(text_ + position, text, count);
        length_ += count;
        text_[length_] = '\0';
        CheckInvariant();
    }
    void Truncate(int length) {
        assert(length >= 0 && "a negative length");
        if (length < length_) {
            length_ = length;
            text_[length_] = '\0';
        }
        CheckInvariant();
    }
    void Erase(int position, int count) {
        assert(position >= 0 && count >= 0 && position + count <= length_ && "erasure outside the text");
        std::memmove(text_ + position, text_ + position + count, length_ - position - count);
        length_ -= count;
        text_[length_] = '\0';
        CheckInvariant();
    }
    // Position of the decimal point, or -1.
    int Point() const {
        const char* point = std::strchr(text_, '.');
        return point ? static_cast<int>(point - text_) : -1;
    }
    int length() const { return length_; }
    const char* text() const { return text_; }
    char back() const { return length_ ? text_[length_ - 1] : '\0'; }
    bool overflowed() const { return overflowed_; }

private:
    // Checked in debug builds: the text stays within its bound and ends at its length.
    void CheckInvariant() const {
        assert(length_ >= 0 && length_ <= kMaxFormattedLength && "working text past its bound");
        assert(text_[length_] == '\0' && std::strlen(text_) == static_cast<size_t>(length_) &&
               "working text not terminated at its length");
    }

    char text_[kMaxFormattedLength + 1] = {};
    int length_ = 0;
    // Stays set even through a later Assign, because a shorter edit may still fit after one was
    // refused.
    bool overflowed_ = false;
};

constexpr int kSignificantDigits = 11;
constexpr int kFractionDigits = 11;
// Room for any double printed with 11 digits after the point below 1e15, or
// with 11 significant digits and an exponent.
constexpr size_t kPrintedCapacity = 48;
using PrintedNumber = char[kPrintedCapacity];
// A plain number keeps this many characters of its "%.11f" text: its
// significant digits and the point when above 1, and one more (the leading
// "0") at 1 or below.
constexpr int kKeptCharactersAboveOne = 13;
constexpr int kKeptCharactersAtMostOne = 14;
static_assert(kKeptCharactersAtMostOne < static_cast<int>(kPrintedCapacity));
// "e", a sign and the digits of any int, and the terminating zero.
constexpr size_t kExponentCapacity = 16;
using ExponentText = char[kExponentCapacity];

// The value printed as "%.11g" or "%.11f" would print it, NUL-terminated;
// the magnitudes printed here are never negative.
void PrintNumber(double magnitude, std::chars_format form, int precision, PrintedNumber& printed) {
    // to_chars writes no terminator, so the last byte is held back for it. It ignores the locale,
    // so the point is the '.' that later steps search for.
    const std::to_chars_result end = std::to_chars(printed, printed + sizeof printed - 1, magnitude, form, precision);
    *end.ptr = '\0';
}

// "%.11g" with the exponent written with two digits (three from 100 on),
// whatever the C library's habit; infinities as "inf".
void PrintSignificant(double magnitude, ExponentText& exponent_out, WorkingText& mantissa) {
    PrintedNumber printed;
    PrintNumber(magnitude, std::chars_format::general, kSignificantDigits, printed);
    // 1.5e+20 splits into the mantissa 1.5 and the exponent e+20; inf has no 'e' and leaves the
    // exponent empty.
    char* e = std::strchr(printed, 'e');
    exponent_out[0] = '\0';
    if (e) {
        // to_chars writes at least two exponent digits, as wanted.
        assert(std::strlen(e) < kExponentCapacity && "an exponent longer than any double has");
        std::memcpy(exponent_out, e, std::strlen(e) + 1);
        *e = '\0';
    }
    mantissa.Assign(printed);
}

// "e+N" or "e-N" for the scientific form's exponent suffix.
void PrintExponent(char sign, int value, ExponentText& exponent) {
    exponent[0] = 'e';
    exponent[1] = sign;
    // The last place stays for the terminating zero.
    *std::to_chars(exponent + 2, exponent + kExponentCapacity - 1, value).ptr = '\0';
}

// Scientific form from a plain decimal text: one leading digit.
void Normalise(WorkingText& text, ExponentText& exponent) {
    int point = text.Point();
    int integer_digits = point < 0 ? text.length() : point;
    // 123.45 loses its point and gets a new one after the first digit, giving 1.2345 and e+2.
    if (integer_digits >= 2) {
        if (point >= 0) text.Erase(point, 1);
        text.Insert(1, ".", 1);
        PrintExponent('+', integer_digits - 1, exponent);
        return;
    }
    if (text.text()[0] == '0' && point >= 0 && text.length() - point - 1 >= 2) {
        // 0.0123 drops its first three characters, leaving 123, which becomes 1.23. The point is
        // among those dropped, so the exponent is one less than their count, here e-2.
        int dropped = 0;
        while (text.text()[dropped] == '0' || text.text()[dropped] == '.') ++dropped;
        text.Erase(0, dropped);
        text.Insert(1, ".", 1);
        PrintExponent('-', dropped - 1, exponent);
        return;
    }
    PrintExponent('+', 0, exponent);
}

void GroupThousands(WorkingText& text) {
    int point = text.Point();
    int integer_digits = point < 0 ? text.length() : point;
    // Working from the right keeps the remaining positions valid: in 1234567 the comma at 4 goes
    // in before the one at 1, giving 1,234,567.
    for (int position = integer_digits - 3; position > 0; position -= 3) text.Insert(position, ",", 1);
}

// With two decimals 2.999 becomes 2.99 and 5 becomes 5.00. With none, 2.5 is cut to "2.", and the
// bare point goes too unless the caller keeps it.
void ApplyDecimals(WorkingText& text, int decimals, bool keep_trailing_point) {
    int point = text.Point();
    int after_point = point < 0 ? 0 : text.length() - point - 1;
    if (decimals > after_point) {
        if (point < 0) text.Append('.');
        text.AppendRepeated('0', decimals - after_point);
    } else if (decimals < after_point) {
        text.Truncate(point + 1 + decimals);  // cut, not rounded
    }
    if (!keep_trailing_point && text.back() == '.') text.Truncate(text.length() - 1);
}

[[nodiscard]] int FormatNumber(double value, const CellFormat& format, int kind, WorkingText& text) {
    double magnitude = std::fabs(value);
    if (kind == kFormatPercent) magnitude *= 100;
    // The exponent is kept apart so that the decimals apply to the digits only.
    ExponentText exponent = "";

    // The negated test also catches a NaN, for which every comparison is false. The limit applies
    // after the percent scaling, so 2e13 as a percentage already takes the exponent form.
    if (!(magnitude < kPrecisionLimit)) {
        if (kind == kFormatFixed) {
            text.Assign("#Precision!");
            return QM_OK;
        }
        PrintSignificant(magnitude, exponent, text);
    } else if (magnitude < kZeroLimit) {
        text.Assign("0");
        if (kind == kFormatScientific) PrintExponent('+', 0, exponent);
    } else {
        PrintedNumber printed;
        PrintNumber(magnitude, std::chars_format::fixed, kFractionDigits, printed);
        int integer_digits = static_cast<int>(std::strchr(printed, '.') - printed);
        if (integer_digits > kMaxIntegerDigits) {
            printed[integer_digits] = '\0';  // the fraction is dropped, not rounded
        } else {
            // The point stands at index 11 at the latest, so it survives the cut at 13 and stops
            // the zero trimming before the integer digits: 100 goes from 100.000000000 to "100."
            // and then 100. At 1 or below the text has 13 characters, and the cut at 14 lands
            // behind its terminator.
            printed[magnitude > 1 ? kKeptCharactersAboveOne : kKeptCharactersAtMostOne] = '\0';
            size_t length = std::strlen(printed);
            while (printed[length - 1] == '0') printed[--length] = '\0';
            if (printed[length - 1] == '.') printed[--length] = '\0';
        }
        text.Assign(printed);
        if (kind == kFormatScientific) Normalise(text, exponent);
    }

    // Grouping comes before the currency sign, which would otherwise count as an integer digit.
    // From 1e15 on the text holds only a mantissa, so it is left ungrouped.
    if (kind != kFormatScientific && format.thousands && magnitude < kPrecisionLimit) GroupThousands(text);
    if (kind == kFormatCurrency) text.Insert(0, &kCurrencySign, 1);
    if (kind != kFormatGeneral) ApplyDecimals(text, format.decimals, kind == kFormatScientific);
    text.Append(exponent);
    if (kind == kFormatPercent) text.Append('%');

    // The sign goes on last so that it encloses everything: -0.25 as a percentage with one decimal
    // is 25.0% here and becomes -25.0% or (25.0%).
    if (value < 0) {
        if (format.parentheses) {
            text.Insert(0, "(", 1);
            text.Append(')');
        } else {
            text.Insert(0, "-", 1);
        }
    }
    return text.overflowed() ? QM_ERR_FORMAT : QM_OK;
}

[[nodiscard]] int FormatDate(double value, int kind, WorkingText& text) {
    DateParts d;
    if (const int code = ComputeDateParts(value, &d); code != QM_OK) return code;
    namespace jp = japanese;
    // The year within the century can be smaller than the era's base once the century has turned:
    // with a base of 88, a year of 5 would give -83 and then 17.
    int era_year = d.year_in_century - jp::kEraBases[d.era];
    if (era_year < 0) era_year += 100;

    // A text cut short by this buffer still has 95 characters, more than Assign accepts, so it
    // ends as an error and is not shown in part.
    char printed[96];
    switch (kind) {
        case kFormatDateShort:
            // %2i pads with a space, not a zero: 5 March 1999 reads 99. 3. 5.
            std::snprintf(printed, sizeof printed, "%02i.%2i.%2i", d.year_in_century, d.month, d.day);
            break;
        case kFormatDateLong:
        case kFormatDateLongAlike:
            std::snprintf(printed, sizeof printed, "%04i%s%i%s%i%s", d.year, jp::kYear, d.month, jp::kMonth, d.day,
                          jp::kDay);
            break;
        case kFormatDateLongShortWeekday:
        case kFormatDateLongFullWeekday:
            std::snprintf(
                printed, sizeof printed, "%04i%s%i%s%i%s %s", d.year, jp::kYear, d.month, jp::kMonth, d.day, jp::kDay,
                kind == kFormatDateLongShortWeekday ? jp::kShortWeekdays[d.weekday] : jp::kFullWeekdays[d.weekday]);
            break;
        case kFormatDateEraLetter:
            std::snprintf(printed, sizeof printed, "%s%i.%2i.%2i", jp::kEraLetters[d.era], era_year, d.month, d.day);
            break;
        case kFormatDateEra:
            std::snprintf(printed, sizeof printed, "%s%i%s%i%s%i%s", jp::kEraNames[d.era], era_year, jp::kYear, d.month,
                          jp::kMonth, d.day, jp::kDay);
            break;
        case kFormatDateEraShortWeekday:
        case kFormatDateEraFullWeekday:
            std::snprintf(
                printed, sizeof printed, "%s%i%s%i%s%i%s %s", jp::kEraNames[d.era], era_year, jp::kYear, d.month,
                jp::kMonth, d.day, jp::kDay,
                kind == kFormatDateEraShortWeekday ? jp::kShortWeekdays[d.weekday] : jp::kFullWeekdays[d.weekday]);
            break;
        case kFormatTime12: std::snprintf(printed, sizeof printed, "%i:%02i%s", d.hour12, d.minute, d.meridiem); break;
        case kFormatTime12Seconds:
            std::snprintf(printed, sizeof printed, "%i:%02i:%02i%s", d.hour12, d.minute, d.second, d.meridiem);
            break;
        case kFormatTime24: std::snprintf(printed, sizeof printed, "%i:%02i", d.hour, d.minute); break;
        // FormatValue rejects kinds above kFormatLastKind and sends those below kFormatDateShort
        // to FormatNumber, so only one kind is left for this case.
        default:  // kFormatTime24Seconds
            std::snprintf(printed, sizeof printed, "%i:%02i:%02i", d.hour, d.minute, d.second);
            break;
    }
    text.Assign(printed);
    return text.overflowed() ? QM_ERR_FORMAT : QM_OK;
}

// Database fields keep numbers, dates and times apart whatever format they were given.
int EffectiveKind(int format_kind, int cell_kind, bool in_database) {
    if (!in_database) return format_kind;
    switch (cell_kind) {
        // A number under a date or time format becomes general, but the format's thousands and
        // parentheses still apply, since FormatNumber gets the format itself unchanged.
        case kCellVariantNumber:
        case kCellCalculatedNumber: return format_kind >= kFormatDateShort ? kFormatGeneral : format_kind;
        // A date gives up number formats only, so under a time format it shows a time of day; a
        // time gives up date formats as well.
        case kCellDate: return format_kind <= kFormatFixed ? kFormatDateShort : format_kind;
        case kCellTime: return format_kind <= kFormatDateLast ? kFormatTime12 : format_kind;
        default: return format_kind;
    }
}

}  // namespace

CellFormat LookUpCellFormat(const FormatTables& tables, int32_t style) {
    CellFormat general{};
    if (!tables.has_style_map || style < 0 || style >= tables.style_count || tables.format_count <= 0) return general;
    int32_t index = tables.style_map[style];
    // An index past the table takes the last format: with 10 formats, index 12 gives formats[9].
    return tables.formats[index < tables.format_count ? index : tables.format_count - 1];
}

int FormatValue(const ValueToFormat& value, const CellFormat& format, char (&out)[kFormattedValueCapacity]) {
    if (format.kind > kFormatLastKind) return QM_ERR_FORMAT;
    int kind = EffectiveKind(format.kind, value.cell_kind, value.in_database);
    WorkingText text;
    int code =
        kind >= kFormatDateShort ? FormatDate(value.value, kind, text) : FormatNumber(value.value, format, kind, text);
    if (code) return code;
    // Two quotes, 49 characters and the terminator fill the 52 bytes of out exactly, so raising
    // the bound of WorkingText alone would overrun it. On an error above, out is left unwritten.
    char* end = out;
    if (value.quoted) *end++ = '"';
    std::memcpy(end, text.text(), static_cast<size_t>(text.length()));
    end += text.length();
    if (value.quoted) *end++ = '"';
    *end = '\0';
    return QM_OK;
}

}  // namespace cells
