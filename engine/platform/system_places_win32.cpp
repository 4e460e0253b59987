/*
 * Asks the Windows shell and kernel for the folders and the locale. Each folder query uses a
 * MAX_PATH buffer and gives an empty string when the call fails or the path does not fit.
 */
#include <windows.h>
#include <shlobj.h>

#include "engine/platform/system_places.h"

namespace quillmark::platform {

namespace {

std::wstring SpecialFolder(int which) {
    wchar_t path[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathW(nullptr, which, nullptr, SHGFP_TYPE_CURRENT, path)) ? path : L"";
}

}  // namespace

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A cut path returns the full buffer size, so a length of MAX_PATH means truncation.
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring text(path, length);
    return text.substr(0, text.find_last_of(L"\\/"));
}

std::wstring WorkingFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, path);
    // Here a length beyond the buffer is the size that would be needed, not characters written.
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

std::wstring DesktopFolder() { return SpecialFolder(CSIDL_DESKTOPDIRECTORY); }
std::wstring DocumentsFolder() { return SpecialFolder(CSIDL_PERSONAL); }

int SystemDefaultLocaleId() { return static_cast<int>(GetSystemDefaultLCID()); }

}  // namespace quillmark::platform
