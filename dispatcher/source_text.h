// Which character set a document's 8-bit text is in, told from a sample of it
// (see README.md for the rule and why).
#ifndef QM_DISPATCHER_SOURCE_TEXT_H
#define QM_DISPATCHER_SOURCE_TEXT_H

#include "dispatcher/document_start.h"

namespace drovix {

// QM_SOURCE_TEXT_SHIFT_JIS, QM_SOURCE_TEXT_MAC_ROMAN or QM_SOURCE_TEXT_LATIN1.
[[nodiscard]] uint16_t SourceTextOfSample(const Bytes& sample);

// The same for a recognised document's start.
[[nodiscard]] uint16_t SourceTextOfDocument(const Bytes& start);

// The same for the document at path, read through a window of a fixed size.
// The results of RecogniseDocument; source_text is told only when it is 0.
[[nodiscard]] int32_t SourceTextOfFile(const char* path, uint16_t& source_text);

}  // namespace drovix

#endif
