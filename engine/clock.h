// The time of day, behind an interface so that tests can fix it.
#ifndef QM_ENGINE_CLOCK_H
#define QM_ENGINE_CLOCK_H

#include <cstdint>

namespace quillmark {

struct CalendarTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual CalendarTime LocalNow() = 0;
    // Whole seconds, for elapsed times.
    [[nodiscard]] virtual int64_t SecondsNow() = 0;
};

class SystemClock final : public Clock {
public:
    [[nodiscard]] CalendarTime LocalNow() override;
    [[nodiscard]] int64_t SecondsNow() override;
};

}  // namespace quillmark

#endif
