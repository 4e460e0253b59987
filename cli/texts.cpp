/*
 * Turns message ids and system error numbers into text for the user; known error numbers go
 * through the same lookup and language choice as every other message.
 */
#include "cli/texts.h"

#include <cerrno>
#include <cstring>

#include "engine/platform/code_page.h"
#include "engine/text/local_text.h"

namespace quillmark::cli {

std::wstring Say(int id, std::initializer_list<std::wstring> values) {
    const int lang = text::TextLangId();
    // Any language other than Japanese or Chinese gets the English text.
    std::wstring out =
        text::LocalTextIn(id, lang == text::kLangJapanese || lang == text::kLangChinese ? lang : text::kLangEnglish);
    size_t index = 0;
    for (const std::wstring& value : values) {
        // The index advances even when its mark is absent, so a translation may reorder marks or
        // leave one out: given two values, a text holding only {1} still receives the second.
        const std::wstring mark = L"{" + std::to_wstring(index++) + L"}";
        if (const size_t at = out.find(mark); at != std::wstring::npos) out.replace(at, mark.size(), value);
    }
    return out;
}

std::wstring SystemReason(int error_number) {
    switch (error_number) {
        case ENOSPC: return Say(text::kCliNoSpace);
        case EACCES:
        case EPERM: return Say(text::kCliPermissionDenied);
        case EROFS: return Say(text::kCliReadOnlyFileSystem);
#if defined(EDQUOT)
        // Not every platform defines this number, hence the guard.
        case EDQUOT: return Say(text::kCliQuotaExceeded);
#endif
        case ENOENT: return Say(text::kCliNoSuchFile);
        case ENOTDIR: return Say(text::kCliNotAFolder);
        case EISDIR: return Say(text::kCliIsAFolder);
        case ENAMETOOLONG: return Say(text::kCliNameTooLong);
        case EIO: return Say(text::kCliInputOutputError);
        case EMFILE:
        case ENFILE: return Say(text::kCliTooManyOpenFiles);
        case ENOMEM: return Say(text::kCliNoMemory);
        default: return platform::FromUtf8(std::strerror(error_number));
    }
}

// EMFILE is the process's own limit on open files, ENFILE the system-wide one.
bool IsShortage(int error_number) { return error_number == EMFILE || error_number == ENFILE || error_number == ENOMEM; }

}  // namespace quillmark::cli
