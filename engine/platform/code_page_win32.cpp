#include "engine/platform/code_page.h"

#include <windows.h>

namespace quillmark::platform {

std::optional<std::string> ToSystemCodePage(std::wstring_view text, size_t capacity) {
    if (text.empty()) return capacity > 0 ? std::optional<std::string>(std::string()) : std::nullopt;
    const UINT code_page = GetACP();
    // Best-fit mapping would silently name another file; a UTF-8 code page
    // takes no default-character argument but rejects invalid input itself.
    const bool utf8 = code_page == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL used_default = FALSE;
    const int length = static_cast<int>(text.size());
    int size =
        WideCharToMultiByte(code_page, flags, text.data(), length, nullptr, 0, nullptr, utf8 ? nullptr : &used_default);
    if (size <= 0 || used_default || static_cast<size_t>(size) + 1 > capacity) return std::nullopt;
    std::string out(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(code_page, flags, text.data(), length, out.data(), size, nullptr,
                            utf8 ? nullptr : &used_default) != size ||
        used_default)
        return std::nullopt;
    return out;
}

std::wstring FromSystemCodePage(std::string_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    // Zero means the conversion failed, and the result is then an empty string.
    int size = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::wstring out(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), length, out.data(), size);
    return out;
}

}  // namespace quillmark::platform
