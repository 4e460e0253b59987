// On POSIX systems file names are bytes, taken as UTF-8 (the system code page
// of every locale the programs support); wide texts are UTF-32.
#include "engine/platform/code_page.h"

namespace quillmark::platform {

std::optional<std::string> ToSystemCodePage(std::wstring_view text, size_t capacity) {
    for (wchar_t c : text)
        if ((c >= 0xD800 && c <= 0xDFFF) || static_cast<unsigned long>(c) > 0x10FFFF) return std::nullopt;
    std::string out = ToUtf8(text);
    if (out.size() + 1 > capacity) return std::nullopt;
    return out;
}

std::wstring FromSystemCodePage(std::string_view text) { return FromUtf8(text); }

}  // namespace quillmark::platform
