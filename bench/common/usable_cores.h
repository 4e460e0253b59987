// How many cores this process may run on: its affinity mask, which a
// `taskset` or a container narrows, rather than the cores the machine has.
#ifndef QM_BENCH_COMMON_USABLE_CORES_H
#define QM_BENCH_COMMON_USABLE_CORES_H

#include <algorithm>
#include <thread>

#if defined(_WIN32)
#include <windows.h>

#include <bit>
#else
#include <sched.h>
#endif

namespace bench {

[[nodiscard]] inline int UsableCores() {
#if defined(_WIN32)
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return std::popcount(static_cast<unsigned long long>(process));
#elif defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace bench

#endif
