// Ordinals Quillmark's import table binds but no path of the system calls.
// They exist so that binding succeeds, and each says it is not there (1002).
#ifndef QM_DISPATCHER_UNUSED_ORDINALS_H
#define QM_DISPATCHER_UNUSED_ORDINALS_H

#include "contracts/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

QM_NODISCARD QM_EXPORT int32_t QM_CALL DrovixUnused302(void);
QM_NODISCARD QM_EXPORT int32_t QM_CALL DrovixUnused303(void);
QM_NODISCARD QM_EXPORT int32_t QM_CALL DrovixUnused304(void);
QM_NODISCARD QM_EXPORT int32_t QM_CALL DrovixUnused305(void);
QM_NODISCARD QM_EXPORT int32_t QM_CALL DrovixUnused306(void);
QM_NODISCARD QM_EXPORT int32_t QM_CALL DrovixUnused307(void);
QM_NODISCARD QM_EXPORT int32_t QM_CALL DrovixUnused403(void);
QM_NODISCARD QM_EXPORT int32_t QM_CALL DrovixUnused405(void);
QM_NODISCARD QM_EXPORT int32_t QM_CALL DrovixUnused406(void);
QM_NODISCARD QM_EXPORT int32_t QM_CALL DrovixUnused407(void);
QM_NODISCARD QM_EXPORT int32_t QM_CALL DrovixUnused420(void);
QM_NODISCARD QM_EXPORT int32_t QM_CALL DrovixUnused421(void);

#ifdef __cplusplus
}
#endif

#endif
