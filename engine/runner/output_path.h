// How an output file is named.
#ifndef QM_ENGINE_RUNNER_OUTPUT_PATH_H
#define QM_ENGINE_RUNNER_OUTPUT_PATH_H

#include <string>

#include "engine/clock.h"

namespace quillmark {

// folder (ending with a separator) + the explicit name, or without one the
// source's file name, with the extension (from the last dot of the file
// name, if any) replaced by ".txt": report.cwk -> report.txt, report ->
// report.txt, a.b.cwk -> a.b.txt.
[[nodiscard]] std::wstring BuildOutputPath(const std::wstring& folder, const std::wstring& source_path,
                                           const std::wstring& explicit_name);

// "_YYYYMMDD_hhmmss".
[[nodiscard]] std::wstring MakeTimeSuffix(const CalendarTime& time);

// The explicit name with the time added: report.cwk -> report.cwk_20240131_154502.txt.
[[nodiscard]] std::wstring TimeSuffixedName(const std::wstring& name, const CalendarTime& time);

}  // namespace quillmark

#endif
