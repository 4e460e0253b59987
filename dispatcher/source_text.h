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

}  // namespace drovix

#endif
