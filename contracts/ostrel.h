/* Ostrel, the AppleWorks filter: its three exports. The dispatcher is their
 * only caller. Ordinals in Ostrel.dll: GetProperty 105,
 * GetTextStreamWithErrCallback 108, GetTextWithErrCallback 109. */
#ifndef QM_CONTRACTS_OSTREL_H
#define QM_CONTRACTS_OSTREL_H

#include "merrow.h"
#include "records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The file export refuses an output that is the source itself (however the
 * two paths are spelt) with 22 before it opens anything. When the text did
 * not reach the output in full it gives 3000, and the thread's system error
 * (system_error.h) says why; on return it is 0 when nothing was lost. */
QM_NODISCARD QM_EXPORT int QM_CALL GetTextWithErrCallback(const char* source_path, const char* output_path,
                                                          const ExtractOptions* options, const ExtractReport* report,
                                                          void* callback_argument);
QM_NODISCARD QM_EXPORT int QM_CALL GetTextStreamWithErrCallback(const char* source_path, MerrowStream stream,
                                                                const ExtractOptions* options,
                                                                const ExtractReport* report, void* callback_argument);
QM_NODISCARD QM_EXPORT int QM_CALL GetProperty(const char* source_path, const ExtractOptions* options,
                                               DocProperties* properties, const ExtractReport* report);

/* Function types for loading the exports at run time. */
typedef int(QM_CALL* OstrelGetTextFn)(const char*, const char*, const ExtractOptions*, const ExtractReport*, void*);
typedef int(QM_CALL* OstrelGetTextStreamFn)(const char*, MerrowStream, const ExtractOptions*, const ExtractReport*,
                                            void*);
typedef int(QM_CALL* OstrelGetPropertyFn)(const char*, const ExtractOptions*, DocProperties*, const ExtractReport*);

#ifdef __cplusplus
}
#endif

#endif
