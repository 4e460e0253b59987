/*
 * Shows the box through MessageBoxW; styles and answers pass unchanged because the shared
 * constants have its values.
 */
#include <windows.h>

#include "engine/platform/message_box.h"

namespace quillmark::platform {

int ShowSystemMessageBox(void* owner, const std::wstring& text, const std::wstring& title, unsigned style) {
    return MessageBoxW(static_cast<HWND>(owner), text.c_str(), title.c_str(), style);
}

}  // namespace quillmark::platform
