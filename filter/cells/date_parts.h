// Calendar parts of a cell's day value (days from 1904-01-01, fraction = time of day).
#ifndef QM_FILTER_CELLS_DATE_PARTS_H
#define QM_FILTER_CELLS_DATE_PARTS_H

namespace cells {

struct DateParts {
    int year;
    int month;  // 1 to 12
    int day;
    int hour;  // 0 to 23
    int minute;
    int second;
    int weekday;  // 0 Sunday to 6 Saturday
    bool leap_year;
    int era;  // 0 Meiji, 1 Taisho, 2 Showa, 3 Heisei, 4 Reiwa
    int year_in_century;
    int hour12;            // 1 to 12
    const char* meridiem;  // "AM" or "PM"
};

// 0, or 3000 for a value that is no date at all (not finite, or past year 9999).
[[nodiscard]] int ComputeDateParts(double day_value, DateParts* parts);

}  // namespace cells

#endif
