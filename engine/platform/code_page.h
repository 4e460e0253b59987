// Paths and names cross to the dispatcher as 8-bit texts in the system code
// page, in fixed buffers. The conversion refuses what would not arrive intact.
#ifndef QM_ENGINE_PLATFORM_CODE_PAGE_H
#define QM_ENGINE_PLATFORM_CODE_PAGE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillmark::platform {

// The text in the system code page when every character is representable and
// the result, with its terminator, fits in capacity bytes; nothing otherwise.
// (A best-fit or substituted character would name a different file.)
[[nodiscard]] std::optional<std::string> ToSystemCodePage(std::wstring_view text, size_t capacity);

// The wide form of a system-code-page text (command-line arguments, records
// filled by the dispatcher).
[[nodiscard]] std::wstring FromSystemCodePage(std::string_view text);

#if !defined(_WIN32)
// The bytes of a file name read with FromSystemCodePage, exactly as the
// file system gave them (FromSystemCodePage keeps bytes that are no UTF-8).
[[nodiscard]] std::string ToFileNameBytes(std::wstring_view text);
#endif

// UTF-8 to wide and back, for texts that are UTF-8 whatever the system uses.
[[nodiscard]] std::wstring FromUtf8(std::string_view text);
[[nodiscard]] std::string ToUtf8(std::wstring_view text);

}  // namespace quillmark::platform

#endif
