/*
 * Reads the system time, as local calendar fields or as plain seconds.
 */
#include "engine/clock.h"

#include <ctime>

namespace quillmark {

CalendarTime SystemClock::LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

int64_t SystemClock::SecondsNow() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace quillmark
