/*
 * Hands profile access to the Windows private-profile functions, which do the parsing, the
 * matching and the file update. The functions here supply buffers and convert results, and keep no
 * state of their own.
 */
#include <windows.h>

#include <vector>

#include "engine/platform/profile_file.h"

namespace quillmark::platform {

std::wstring ReadProfileText(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                             const std::wstring& fallback, size_t capacity) {
    if (capacity == 0) return {};
    std::vector<wchar_t> buffer(capacity, L'\0');
    // The returned length leaves out the terminating null. A value that does not fit is cut to
    // capacity - 1 characters, so the string below is built from the length alone.
    const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), fallback.c_str(), buffer.data(),
                                                  static_cast<DWORD>(capacity), file.c_str());
    return std::wstring(buffer.data(), length);
}

unsigned ReadProfileNumber(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                           unsigned fallback) {
    return GetPrivateProfileIntW(section.c_str(), key.c_str(), static_cast<INT>(fallback), file.c_str());
}

bool WriteProfileText(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                      const std::wstring& value) {
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != 0;
}

}  // namespace quillmark::platform
