#include "dispatcher/error_report.h"

#include <cstring>

#include "contracts/result_codes.h"
#include "contracts/system_error.h"

namespace drovix {

void ReportFailure(OleErrCallback on_error, int32_t level, const char* engine, int32_t code) {
    if (on_error == nullptr || code == QM_OK) return;
    OleErrRecord record{};
    record.level = level;
    std::strncpy(record.engine_name, engine, sizeof(record.engine_name) - 1);
    record.code = code;
    // What the filter left as the reason of a failure is for the caller, not
    // for whatever the callback did with its console.
    const int32_t reason = QmSystemError();
    (void)on_error(&record);
    QmSetSystemError(reason);
}

}  // namespace drovix
