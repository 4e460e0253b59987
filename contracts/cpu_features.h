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

/* The feature's name for the C library, then for the compiler. */
#if defined(QM_CPU_FEATURES_FROM_LIBC)
#define QM_PROCESSOR_HAS(libc_name, compiler_name) CPU_FEATURE_ACTIVE(libc_name)
#elif defined(__x86_64__) || defined(__i386__)
#define QM_PROCESSOR_HAS(libc_name, compiler_name) __builtin_cpu_supports(compiler_name)
#else
#define QM_PROCESSOR_HAS(libc_name, compiler_name) 0
#endif

static inline int QmProcessorHasAvx2(void) { return QM_PROCESSOR_HAS(AVX2, "avx2"); }
/* The byte compares of AVX-512 (BW) on 64 bytes at a time. */
static inline int QmProcessorHasAvx512Bw(void) {
    return QM_PROCESSOR_HAS(AVX512F, "avx512f") && QM_PROCESSOR_HAS(AVX512BW, "avx512bw");
}
/* The byte permutes and compressions of AVX-512 (VBMI, VBMI2) with the byte
 * masks (BW) and the bit deposits (BMI2) that go with them. */
static inline int QmProcessorHasAvx512Bytes(void) {
    return QM_PROCESSOR_HAS(AVX512F, "avx512f") && QM_PROCESSOR_HAS(AVX512BW, "avx512bw") &&
           QM_PROCESSOR_HAS(AVX512_VBMI, "avx512vbmi") && QM_PROCESSOR_HAS(AVX512_VBMI2, "avx512vbmi2") &&
           QM_PROCESSOR_HAS(BMI2, "bmi2");
}

#endif
