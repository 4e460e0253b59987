/*
 * Prints title and text to standard error as UTF-8; the low four style bits pick the answer, so 64
 * gives OK.
 */
#include <cstdio>

#include "engine/platform/code_page.h"
#include "engine/platform/message_box.h"

namespace quillmark::platform {

int ShowSystemMessageBox(void*, const std::wstring& text, const std::wstring& title, unsigned style) {
    std::fprintf(stderr, "%s: %s\n", ToUtf8(title).c_str(), ToUtf8(text).c_str());
    return (style & 0xF) == kStyleOkCancel ? kAnswerCancel : kAnswerOk;
}

}  // namespace quillmark::platform
