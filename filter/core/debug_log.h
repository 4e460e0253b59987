// The debug log an extraction writes when the caller's flags ask for it.
#ifndef QM_FILTER_CORE_DEBUG_LOG_H
#define QM_FILTER_CORE_DEBUG_LOG_H

#include "filter/core/context.h"

[[nodiscard]] inline bool LogRequested(const FilterContext* context) {
    return HasOptionFlags(context, QM_FLAG_DEBUG_LOG);
}

// Writes text when the log was requested and is open.
inline void LogText(const FilterContext* context, const char* text) {
    if (LogRequested(context) && context->log != nullptr) CdrWriteLog(context->options->flags, context->log, text, 0);
}

// The path a stream extraction of source_path names its log after, into base
// (QM_PATH_CAPACITY bytes). A stream has no file to put the log beside, and
// the document's folder is not ours to write in, so the log goes to the
// temporary folder under the document's file name. False, with an empty
// base, when there is no such folder or the path would not fit.
[[nodiscard]] bool StreamLogBase(const char* source_path, char* base);

// Moves the log that the stream extraction of an embedded document (held in
// the temporary file at document_path) wrote into this extraction's own log,
// and removes it: it was only ever a part of this one.
void TakeInEmbeddedLog(FilterContext* context, const char* document_path);

#endif
