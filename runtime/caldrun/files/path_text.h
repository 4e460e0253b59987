// Paths cross the library boundary in fixed QM_PATH_CAPACITY-byte fields, so
// every path is measured against that limit before it is used or copied.
#ifndef QM_CALDRUN_FILES_PATH_TEXT_H
#define QM_CALDRUN_FILES_PATH_TEXT_H

#include <cstddef>

namespace caldrun {

// Length of a path that fits a path field with its terminator; -1 for a null
// path or one of QM_PATH_CAPACITY bytes or more. Never reads past the limit.
[[nodiscard]] std::ptrdiff_t FittingPathLength(const char* path);

// Writes the concatenation of the pieces (nulls count as empty) into a path
// field. False, leaving an empty text, when the result would not fit.
[[nodiscard]] bool JoinIntoPathField(char* field, const char* first, const char* second, const char* third);

}  // namespace caldrun

#endif
