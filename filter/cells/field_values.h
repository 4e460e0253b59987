// Decoding one stored database value by its field's type.
#ifndef QM_FILTER_CELLS_FIELD_VALUES_H
#define QM_FILTER_CELLS_FIELD_VALUES_H

#include <cstdint>

#include "filter/cells/cell_types.h"

namespace cells {

// The value stores nothing to write: an empty text, a choice that matches no
// item, or a field type that holds no values.
inline constexpr int kNoValue = -1;

// Fills the node's kind, value and text from the value record at bytes, of
// which available bytes lie inside its chunk. 0, kNoValue, 12 or 3000.
[[nodiscard]] int DecodeFieldValue(const FieldDef& field, const uint8_t* bytes, uint32_t available, CellNode* node);

}  // namespace cells

#endif
