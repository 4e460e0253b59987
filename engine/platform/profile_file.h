// Profile (INI) files: [section] lines followed by key=value lines. Sections
// and keys are compared ignoring case; a missing file or key gives the
// default; a write creates the file (and the section) when needed.
#ifndef QM_ENGINE_PLATFORM_PROFILE_FILE_H
#define QM_ENGINE_PLATFORM_PROFILE_FILE_H

#include <cstddef>
#include <string>

namespace quillmark::platform {

// The value, cut to capacity - 1 characters as the profile functions do.
[[nodiscard]] std::wstring ReadProfileText(const std::wstring& file, const std::wstring& section,
                                           const std::wstring& key, const std::wstring& fallback,
                                           size_t capacity = 260);
// The value's leading decimal number (0 when it has none), or the default
// when the key is missing.
[[nodiscard]] unsigned ReadProfileNumber(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                                         unsigned fallback);
// False when the file cannot be written.
[[nodiscard]] bool WriteProfileText(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                                    const std::wstring& value);

}  // namespace quillmark::platform

#endif
