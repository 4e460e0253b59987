/*
 * Compares the reported count with the process's affinity mask, then narrows the mask to one
 * processor and expects the count to follow.
 */
#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/platform/processors.h"

namespace quillmark::platform {
namespace {

TEST(UsableProcessors, AreThoseTheProcessMayRunOn) {
    EXPECT_GE(UsableProcessors(), 1);
#if defined(__linux__)
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(UsableProcessors(), CPU_COUNT(&before));
    // The mask may exclude processor 0, so the first allowed one is searched for.
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);  // as taskset -c N
    EXPECT_EQ(UsableProcessors(), 1);
    // Later tests need the full mask again.
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
#endif
}

}  // namespace
}  // namespace quillmark::platform
