// On POSIX systems file names are bytes, taken as UTF-8 (the system code page
// of every locale the programs support); wide texts are UTF-32. A byte that
// is no part of UTF-8 (old archives name files in Mac Roman or Latin-1) is
// kept as U+DC80 + byte, which no UTF-8 text can give, so that the name
// comes back byte for byte.
#include "engine/platform/code_page.h"

namespace quillmark::platform {

namespace {

constexpr wchar_t kEscapedByteBase = 0xDC80;

[[nodiscard]] bool IsEscapedByte(wchar_t c) { return c >= kEscapedByteBase && c <= kEscapedByteBase + 0x7F; }

// The length of the UTF-8 sequence at text[i], with its character; 0 when
// the bytes there are no UTF-8 (overlong forms and surrogates included).
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& character) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    if ((lead >> 5) == 0x6) {
        length = 2, character = lead & 0x1F, smallest = 0x80;
    } else if ((lead >> 4) == 0xE) {
        length = 3, character = lead & 0x0F, smallest = 0x800;
    } else if ((lead >> 3) == 0x1E) {
        length = 4, character = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        character = (character << 6) | (byte(i + k) & 0x3F);
    }
    if (character < smallest || (character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::optional<std::string> ToSystemCodePage(std::wstring_view text, size_t capacity) {
    for (wchar_t c : text)
        if ((c >= 0xD800 && c <= 0xDFFF) || static_cast<unsigned long>(c) > 0x10FFFF) return std::nullopt;
    std::string out = ToUtf8(text);
    if (out.size() + 1 > capacity) return std::nullopt;
    return out;
}

std::wstring FromSystemCodePage(std::string_view text) {
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        char32_t character = 0;
        const size_t length = DecodeUtf8(text, i, character);
        if (length == 0) {
            out += static_cast<wchar_t>(kEscapedByteBase + (static_cast<unsigned char>(text[i]) - 0x80));
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(character);
        i += length;
    }
    return out;
}

std::string ToFileNameBytes(std::wstring_view text) {
    std::string out;
    size_t plain_start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsEscapedByte(text[i])) continue;
        out += ToUtf8(text.substr(plain_start, i - plain_start));
        out += static_cast<char>(0x80 + (text[i] - kEscapedByteBase));
        plain_start = i + 1;
    }
    return out + ToUtf8(text.substr(plain_start));
}

}  // namespace quillmark::platform
