/*
 * Derives text names and output folders from path text. FolderStems counts the stems of one
 * folder, as listed by FileNamesIn, and lengthens a text name where a stem is shared.
 * ListedRelativeFolder splits a listed path into components, resolves the dots and takes off the
 * base folder. Only FileNamesIn looks at the disk, so links are not followed when ".." is
 * resolved.
 */
#include "engine/job/output_names.h"

#include <cwctype>

#include "engine/platform/file_system.h"

namespace quillmark {

namespace {

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Without the extension: from the last dot, if it is not the first character.
std::wstring StemOf(const std::wstring& name) {
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos || dot == 0 ? name : name.substr(0, dot);
}

bool IsText(const std::wstring& name) { return Lower(name).ends_with(L".txt"); }

// The components of a path; a root or a drive gives none.
std::vector<std::wstring> Components(const std::wstring& path) {
    std::vector<std::wstring> parts;
    std::wstring part;
    size_t start = 0;
#if defined(_WIN32)
    // Skips the drive, so "C:\docs\a.cwk" gives "docs" and "a.cwk".
    if (path.size() >= 2 && path[1] == L':') start = 2;
#endif
    // Runs one step past the last character so that the final component is stored too. Empty
    // components are dropped, so doubled separators count as one.
    for (size_t i = start; i <= path.size(); ++i) {
        if (i == path.size() || platform::IsPathSeparator(path[i])) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += path[i];
        }
    }
    return parts;
}

// The components with "." and ".." resolved; nothing when ".." leads above the start.
std::optional<std::vector<std::wstring>> Resolved(const std::wstring& path) {
    std::vector<std::wstring> resolved;
    for (const std::wstring& part : Components(path)) {
        if (part == L".") continue;
        if (part != L"..") {
            resolved.push_back(part);
            continue;
        }
        // "a/../b" resolves to "b", but "../b" gives nothing.
        if (resolved.empty()) return std::nullopt;
        resolved.pop_back();
    }
    return resolved;
}

}  // namespace

FolderStems::FolderStems(const std::vector<std::wstring>& file_names) {
    counts_.reserve(file_names.size());
    for (const std::wstring& name : file_names)
        if (!IsText(name)) ++counts_[Lower(StemOf(name))];
}

std::wstring FolderStems::TextNameFor(const std::wstring& name) const {
    const auto found = counts_.find(Lower(StemOf(name)));
    // The name itself accounts for a count of 1, so only 2 or more means another file shares the
    // stem.
    const bool shared = found != counts_.end() && found->second > 1;
    return (shared ? name : StemOf(name)) + L".txt";
}

std::vector<std::wstring> FileNamesIn(const std::wstring& folder) {
    std::vector<platform::FolderItem> items;
    std::vector<std::wstring> names;
    if (!platform::ListFolder(folder, items)) return names;
    for (const platform::FolderItem& item : items)
        if (!item.is_folder) names.push_back(item.name);
    return names;
}

// "in/old/a.cwk" with base "in" gives "old/". A bare "a.cwk" without a base gives an empty text,
// which means the output folder itself and differs from nothing.
std::optional<std::wstring> ListedRelativeFolder(const std::wstring& listed, const std::wstring& base) {
    auto parts = Resolved(listed);
    if (!parts || parts->empty()) return std::nullopt;
    parts->pop_back();  // the file's own name
    if (!base.empty()) {
        const auto base_parts = Resolved(base);
        // The size test also keeps the index in the loop below within parts.
        if (!base_parts || base_parts->size() > parts->size()) return std::nullopt;
        for (size_t i = 0; i < base_parts->size(); ++i)
            if ((*parts)[i] != (*base_parts)[i]) return std::nullopt;
        parts->erase(parts->begin(), parts->begin() + static_cast<std::ptrdiff_t>(base_parts->size()));
    }
    std::wstring folder;
    for (const std::wstring& part : *parts) folder += part + platform::kPathSeparator;
    return folder;
}

}  // namespace quillmark
