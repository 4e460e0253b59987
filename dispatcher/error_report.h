// Telling the caller's error callback about a failed extraction.
#ifndef QM_DISPATCHER_ERROR_REPORT_H
#define QM_DISPATCHER_ERROR_REPORT_H

#include "contracts/records.h"

namespace drovix {

// Names the part that gave the code: the dispatcher itself or the filter.
inline constexpr char kDispatcherEngine[] = "Drovix";
inline constexpr char kFilterEngine[] = "Ostrel";

// Calls on_error with an OleErrRecord (level: the nesting depth) when code is
// not 0 and a callback was given. What the callback returns changes nothing.
void ReportFailure(OleErrCallback on_error, int32_t level, const char* engine, int32_t code);

}  // namespace drovix

#endif
