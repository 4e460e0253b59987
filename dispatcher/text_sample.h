// A sample of a document's running text, for telling its character set.
#ifndef QM_DISPATCHER_TEXT_SAMPLE_H
#define QM_DISPATCHER_TEXT_SAMPLE_H

#include "dispatcher/document_start.h"

namespace drovix {

inline constexpr size_t kSampleTextBytes = 64 * 1024;

// The bytes of the text runs of the text zones found in start, in file order,
// at most max_text of them. Zones whose layout does not add up are passed over:
// the sample only needs to be right, not complete.
[[nodiscard]] Bytes SampleText(const Bytes& start, size_t max_text = kSampleTextBytes);

}  // namespace drovix

#endif
