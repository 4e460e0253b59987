/* Merrow, the OS services library: the caller's output streams.
 *
 * A stream handle is a MerrowStream made by Merrow from an open file
 * descriptor (a HANDLE on Windows) or from a write callback. The caller owns
 * it: it makes one, hands it to the filter's stream export, and releases it.
 * The number after each operation is its ordinal in Merrow.dll. */
#ifndef QM_CONTRACTS_MERROW_H
#define QM_CONTRACTS_MERROW_H

#include "platform.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MerrowStreamRec* MerrowStream;

/* Writes all length bytes; returns length, or -1 on failure (a null stream included). A descriptor stream
 * may keep the bytes in its buffer until MerrowFlushStream or MerrowReleaseStream; a callback stream hands
 * every write to its callback at once. */
QM_NODISCARD QM_EXPORT int32_t QM_CALL MerrowWriteStream(MerrowStream stream, int32_t length,
                                                         const void* bytes); /* 100 */
/* Writes out what the stream keeps; 0, or -1 when bytes written to the stream were lost (a null stream included). */
QM_NODISCARD QM_EXPORT int32_t QM_CALL MerrowFlushStream(MerrowStream stream); /* 105 */

/* A stream over an open descriptor (Windows: a HANDLE cast to intptr_t); it is not closed on release. */
QM_NODISCARD QM_EXPORT MerrowStream QM_CALL MerrowStreamFromDescriptor(intptr_t descriptor); /* 101 */
/* The standard output of the process. */
QM_NODISCARD QM_EXPORT MerrowStream QM_CALL MerrowStandardOutput(void); /* 102 */

/* Returns length, or -1 on failure. */
typedef int32_t(QM_CALL* MerrowWriteFn)(void* context, int32_t length, const void* bytes);
QM_NODISCARD QM_EXPORT MerrowStream QM_CALL MerrowStreamFromCallback(MerrowWriteFn write, void* context); /* 103 */

/* Flushes a descriptor stream (without a word on failure: flush first to know) and releases it. */
QM_EXPORT void QM_CALL MerrowReleaseStream(MerrowStream stream); /* 104, 0 allowed */

#ifdef __cplusplus
}
#endif

#endif
