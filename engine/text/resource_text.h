// The string tables of the executable's own resources (Windows only).
#ifndef QM_ENGINE_TEXT_RESOURCE_TEXT_H
#define QM_ENGINE_TEXT_RESOURCE_TEXT_H

#include <cstddef>

namespace quillmark::text {

#if defined(_WIN32)
// LoadLocalText's rules on the resource blocks of the language.
[[nodiscard]] int LoadResourceText(wchar_t* buffer, size_t capacity, int id, int lang_id);
#endif

}  // namespace quillmark::text

#endif
