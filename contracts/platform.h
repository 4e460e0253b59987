/* Calling convention and export markers shared by every deliverable.
 *
 * Every operation that crosses a library boundary is a plain C function. On
 * Windows the exports are given by module-definition files (ordinals), so the
 * markers only matter for symbol visibility on Linux. */
#ifndef QM_CONTRACTS_PLATFORM_H
#define QM_CONTRACTS_PLATFORM_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define QM_EXTERN_C extern "C"
#define QM_NODISCARD [[nodiscard]]
#else
#define QM_EXTERN_C
#define QM_NODISCARD
#endif

#if defined(_WIN32)
#define QM_CALL __cdecl
#define QM_EXPORT
#else
#define QM_CALL
#define QM_EXPORT __attribute__((visibility("default")))
#endif

/* Paths handed between deliverables live in fixed 260-byte fields. */
#define QM_PATH_CAPACITY 260

#ifdef __cplusplus
#define QM_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define QM_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

#endif
