/* The calling thread's system error: errno, or GetLastError on Windows, where
 * each library may carry a C runtime of its own and so an errno of its own.
 * A text export that fails because its output could not be written in full
 * (a full disk, say) leaves the reason here when it returns, and the
 * dispatcher keeps it for its caller across its error callback. */
#ifndef QM_CONTRACTS_SYSTEM_ERROR_H
#define QM_CONTRACTS_SYSTEM_ERROR_H

#include <stdint.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <errno.h>
#endif

static inline int32_t QmSystemError(void) {
#if defined(_WIN32)
    return (int32_t)GetLastError();
#else
    return errno;
#endif
}

static inline void QmSetSystemError(int32_t error) {
#if defined(_WIN32)
    SetLastError((DWORD)error);
#else
    errno = error;
#endif
}

#endif
