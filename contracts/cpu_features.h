/* Which optional instruction sets the processor runs, for the few loops that
 * have a wider form. On Linux the C library found out at start and is asked;
 * elsewhere, and with clang, whose C++ cannot read the C library's header,
 * the compiler's check asks the processor itself. */
#ifndef QM_CONTRACTS_CPU_FEATURES_H
#define QM_CONTRACTS_CPU_FEATURES_H

#if defined(__linux__) && defined(__x86_64__) && !defined(__clang__)
#define QM_CPU_FEATURES_FROM_LIBC 1
#include <sys/platform/x86.h>
#endif

static inline int QmProcessorHasAvx2(void) {
#if defined(QM_CPU_FEATURES_FROM_LIBC)
    return CPU_FEATURE_ACTIVE(AVX2);
#elif defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("avx2");
#else
    return 0;
#endif
}

#endif
