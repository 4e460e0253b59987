/*
 * Splits a day value into calendar and clock parts. ComputeDateParts shifts the value to a serial
 * counted from 1900, takes era and weekday from it, then subtracts whole years and months until
 * the day is left. The fraction gives the time, whose rounding may carry back into the date.
 */
#include "filter/cells/date_parts.h"

#include <cmath>

#include "contracts/result_codes.h"

namespace cells {
namespace {

// Day serials count from 1900-01-01 as day 1, with 1900 taken as a leap year,
// as the spreadsheets that made the format did.
constexpr double kSerialOf1904 = 1462;
constexpr double kLastSerial = 2958465;  // 9999-12-31; bounds the year walk

// First serial of each era after Meiji.
constexpr double kEraStarts[] = {4595, 9856, 32516, 43586};

bool IsLeapYear(int year) { return year == 1900 || (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)); }

int DaysInMonth(int month, bool leap_year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap_year ? 29 : kDays[month - 1];
}

int EraOfSerial(double serial) {
    int era = 0;
    for (double start : kEraStarts) {
        if (serial >= start) ++era;
    }
    return era;
}

}  // namespace

int ComputeDateParts(double day_value, DateParts* parts) {
    // Skips serial 60, the 29 February 1900 that never was: -1401 gives 61, 1 March, while -1402
    // gives 59, 28 February.
    double serial = day_value < -1401 ? day_value + kSerialOf1904 - 1 : day_value + kSerialOf1904;
    serial = std::fabs(serial);
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(serial <= kLastSerial)) return QM_ERR_FORMAT;

    DateParts p{};
    p.era = EraOfSerial(serial);
    int n = static_cast<int>(serial);
    // Must precede the year walk, which uses n up. Serial 1462 gives 1468 % 7 = 5, a Friday.
    p.weekday = (n + 6) % 7;

    p.year = 1900;
    for (;;) {
        int year_days = IsLeapYear(p.year) ? 366 : 365;
        // n stays a day number from 1: 1462 less 366 and three times 365 leaves 1, so 1 January
        // 1904.
        if (n <= year_days) break;
        n -= year_days;
        ++p.year;
    }
    p.leap_year = IsLeapYear(p.year);
    p.month = 1;
    while (p.month < 12 && n > DaysInMonth(p.month, p.leap_year)) {
        n -= DaysInMonth(p.month, p.leap_year);
        ++p.month;
    }
    p.day = n;

    double hours = (serial - std::trunc(serial)) * 24;
    p.hour = static_cast<int>(hours);
    double minutes = (hours - p.hour) * 60;
    p.minute = static_cast<int>(minutes);
    p.second = static_cast<int>((minutes - p.minute) * 60 + 0.499999);

    // Rounding the seconds can reach the next minute, hour or day.
    if (p.second >= 60) {
        p.second -= 60;
        ++p.minute;
    }
    if (p.minute >= 60) {
        p.minute -= 60;
        ++p.hour;
    }
    // At 23:59:59.6 the seconds round to 60 and the carry ends here with hour 0 of the next day.
    if (p.hour >= 24) {
        p.hour -= 24;
        ++p.day;
        p.weekday = (p.weekday + 1) % 7;
    }
    if (p.day > DaysInMonth(p.month, p.leap_year)) {
        p.day -= DaysInMonth(p.month, p.leap_year);
        ++p.month;
    }
    if (p.month > 12) {
        p.month = 1;
        ++p.year;
    }

    p.year_in_century = p.year % 100;
    p.meridiem = p.hour < 12 ? "AM" : "PM";
    p.hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    *parts = p;
    return QM_OK;
}

}  // namespace cells
