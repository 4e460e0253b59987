// The benches' arguments: counts are digits and nothing else, so that a
// misspelt option is not read as 0 and run as an empty measurement.
#ifndef QM_BENCH_COMMON_ARGUMENTS_H
#define QM_BENCH_COMMON_ARGUMENTS_H

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace bench {

[[nodiscard]] inline bool IsHelp(const char* argument) {
    return std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0;
}

// A whole decimal number from 0 to `most`.
[[nodiscard]] inline bool ReadCount(const char* text, unsigned long most, unsigned long& count) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || *end != '\0' || value > most) return false;
    count = value;
    return true;
}

}  // namespace bench

#endif
