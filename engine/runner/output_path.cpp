/*
 * Builds the output's path by string work alone, putting a file name with the extension .txt
 * behind the folder.
 */
#include "engine/runner/output_path.h"

#include <cwchar>

#include "engine/platform/file_system.h"

namespace quillmark {

namespace {

// The start of the last path component.
size_t NameStart(const std::wstring& path) {
    size_t start = path.size();
    while (start > 0 && !platform::IsPathSeparator(path[start - 1])) --start;
    return start;
}

// Only a dot inside the last component starts an extension.
std::wstring WithTextExtension(std::wstring path) {
    const size_t dot = path.rfind(L'.');
    // For /a.b/report the last dot lies before the name and stays, giving /a.b/report.txt. A name
    // that starts with its only dot, such as .profile, becomes .txt.
    if (dot != std::wstring::npos && dot >= NameStart(path)) path.resize(dot);
    return path += L".txt";
}

}  // namespace

std::wstring BuildOutputPath(const std::wstring& folder, const std::wstring& source_path,
                             const std::wstring& explicit_name) {
    if (!explicit_name.empty()) return folder + WithTextExtension(explicit_name);
    return WithTextExtension(folder + source_path.substr(NameStart(source_path)));
}

std::wstring MakeTimeSuffix(const CalendarTime& time) {
    wchar_t text[40] = {};
    std::swprintf(text, 40, L"_%04d%02d%02d_%02d%02d%02d", time.year, time.month, time.day, time.hour, time.minute,
                  time.second);
    return text;
}

std::wstring TimeSuffixedName(const std::wstring& name, const CalendarTime& time) {
    // The old extension stays in the name, so report.cwk and report.doc converted in the same
    // second get different outputs.
    return name + MakeTimeSuffix(time) + L".txt";
}

}  // namespace quillmark
