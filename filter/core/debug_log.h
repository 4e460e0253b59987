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

#endif
