/* Drovix, the extraction dispatcher: recognises a document, loads the filter
 * for its format from the dispatcher's own folder and forwards the request.
 * All operations return 0 on success or a result code (result_codes.h). The
 * number after each operation is its ordinal in Drovix.dll. Paths are in the
 * system code page. */
#ifndef QM_CONTRACTS_DROVIX_H
#define QM_CONTRACTS_DROVIX_H

#include "caldrun.h"
#include "merrow.h"
#include "records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when recognised, with the kind name and protection word filled; 21 for a
 * missing file, 2001 for anything else (the record then stays zeroed). */
QM_NODISCARD QM_EXPORT int32_t QM_CALL GetFileKind(const char* path, FileKindInfo* kind); /* 401 */
QM_NODISCARD QM_EXPORT int32_t QM_CALL GetText_V4(const char* source_path, const char* output_path,
                                                  const ExtractOptions* options, OleErrCallback on_error); /* 402 */
QM_NODISCARD QM_EXPORT int32_t QM_CALL GetProperty_V4(const char* source_path, const ExtractOptions* options,
                                                      DocProperties* properties); /* 404 */
/* Nested extraction of an embedded document: appended to an open output file
 * or written to a stream. callback_argument is what the outer call received. */
QM_NODISCARD QM_EXPORT int32_t QM_CALL ExtractNestedToFile(CdrSource source, CdrFile output,
                                                           const ExtractOptions* options, ExtractReport* report,
                                                           void* callback_argument); /* 410 */
QM_NODISCARD QM_EXPORT int32_t QM_CALL ExtractNestedToStream(CdrSource source, MerrowStream output,
                                                             const ExtractOptions* options, ExtractReport* report,
                                                             void* callback_argument); /* 422 */

/* Extensions for callers that name the document's text encoding (the command
 * line offers it): source_text_code is QM_SOURCE_TEXT_LATIN1, _MAC_ROMAN,
 * _SHIFT_JIS, or DRV_SOURCE_TEXT_AUTO to let the dispatcher decide as the
 * V4 operations do. */
#define DRV_SOURCE_TEXT_AUTO (-1)
QM_NODISCARD QM_EXPORT int32_t QM_CALL GetTextEx(const char* source_path, const char* output_path,
                                                 const ExtractOptions* options, OleErrCallback on_error,
                                                 int32_t source_text_code); /* 430 */
QM_NODISCARD QM_EXPORT int32_t QM_CALL GetTextToStream(const char* source_path, MerrowStream output,
                                                       const ExtractOptions* options, OleErrCallback on_error,
                                                       int32_t source_text_code); /* 431 */
QM_NODISCARD QM_EXPORT int32_t QM_CALL GetPropertyEx(const char* source_path, const ExtractOptions* options,
                                                     DocProperties* properties, int32_t source_text_code); /* 432 */

#ifdef __cplusplus
}
#endif

#endif
