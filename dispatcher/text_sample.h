// A sample of a document's running text, for telling its character set.
#ifndef QM_DISPATCHER_TEXT_SAMPLE_H
#define QM_DISPATCHER_TEXT_SAMPLE_H

#include <functional>

#include "dispatcher/document_start.h"

namespace drovix {

inline constexpr size_t kSampleTextBytes = 64 * 1024;

// The bytes of the text runs of the text zones found in start, in file order,
// at most max_text of them. Zones whose layout does not add up are passed over:
// the sample only needs to be right, not complete.
[[nodiscard]] Bytes SampleText(const Bytes& start, size_t max_text = kSampleTextBytes);

// Receives the sample piece by piece; a piece is only valid during the call.
using TakeText = std::function<void(const uint8_t* text, size_t count)>;

// The same sample of the document at path, taken from its first kSampleBytes
// through a window of a fixed size and handed to take as it is read, so
// neither the document nor the sample is ever held. The results of
// RecogniseDocument; take is not called unless the result is 0.
[[nodiscard]] int32_t SampleDocumentText(const char* path, const TakeText& take, size_t max_text = kSampleTextBytes);

}  // namespace drovix

#endif
