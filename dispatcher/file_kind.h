// The kind name of a recognised AppleWorks document, from its header.
#ifndef QM_DISPATCHER_FILE_KIND_H
#define QM_DISPATCHER_FILE_KIND_H

#include "dispatcher/document_start.h"

namespace drovix {

// One of "Apple Works WP", "SS", "DB", "PT", "DR", "PR", or "Apple Works 6"
// for a document whose kind the header does not tell (see README.md).
[[nodiscard]] const char* KindNameOf(const Bytes& start);

}  // namespace drovix

#endif
