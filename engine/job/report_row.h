// A document's row of a run's report (JSON Lines), made from its outcome
// record alone, so that the fields always agree with the result: an output
// only for a text that was kept, bytes only with it, damaged_at only for a
// damaged document.
#ifndef QM_ENGINE_JOB_REPORT_ROW_H
#define QM_ENGINE_JOB_REPORT_ROW_H

#include <string>

#include "engine/job/document_job.h"

namespace quillmark {

// "converted", "no text", "failed", "damaged", "skipped", "not converted".
[[nodiscard]] const char* ResultName(JobResult result);

// One line, with its line end. kind is in words (empty when not known);
// message is what the program said of the document.
[[nodiscard]] std::string ReportRow(const std::wstring& input, const JobOutcome& outcome, const std::wstring& kind,
                                    const std::wstring& message);

// A JSON string. A byte of a file name that is no UTF-8 is written as the
// escape \udcXX (U+DC80 + byte), which readers that keep such names (Python's
// surrogateescape) turn back into the byte.
[[nodiscard]] std::string JsonString(const std::wstring& text);

}  // namespace quillmark

#endif
