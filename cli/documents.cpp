#include "cli/documents.h"

#include <algorithm>
#include <set>

#include "cli/files.h"
#include "cli/texts.h"
#include "engine/job/output_names.h"
#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"

namespace quillmark::cli {

void DocumentGathering::AddPath(const std::wstring& path, const std::wstring& relative) {
    switch (KindOfPath(path)) {
        case PathKind::Folder: AddFolder(path, relative); break;
        case PathKind::Missing: problems.push_back({path, Say(text::kCliNoSuchFile)}); break;
        case PathKind::Other: problems.push_back({path, Say(text::kCliNotRegularFile)}); break;
        case PathKind::File: documents.push_back({path, relative, true}); break;
    }
}

void DocumentGathering::AddListed(const std::wstring& path) {
    if (!listed_base_) return AddPath(path);
    // A listed folder keeps its own name below the output folder too.
    const bool folder = KindOfPath(path) == PathKind::Folder;
    const auto relative =
        ListedRelativeFolder(folder ? platform::WithTrailingSeparator(path) + L"x" : path, *listed_base_);
    if (!relative) return problems.push_back({path, Say(text::kCliOutsideOutputFolder)});
    AddPath(path, *relative);
}

// Entries in name order, so that a tree gives the same list, report and
// names every time, whatever order the file system keeps.
void DocumentGathering::AddFolder(const std::wstring& folder, const std::wstring& relative) {
    std::set<std::pair<uint64_t, uint64_t>> entered;  // what tells one folder from another, however it was reached
    std::vector<std::pair<std::wstring, std::wstring>> pending{{folder, relative}};
    while (!pending.empty()) {
        const auto [here, below] = pending.back();
        pending.pop_back();
        platform::FileId identity;
        if (platform::IdentifyFile(here, identity) && !entered.insert({identity.volume, identity.index}).second)
            continue;
        std::vector<FolderEntry> entries;
        int error_number = 0;
        if (!ListEntries(here, follow_links_, entries, error_number)) {
            problems.push_back({here, Say(text::kCliCannotRead, {SystemReason(error_number)})});
            continue;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
        const std::wstring prefix = platform::WithTrailingSeparator(here);
        std::vector<std::wstring>& names = file_names[prefix];
        std::vector<std::pair<std::wstring, std::wstring>> subfolders;
        for (const FolderEntry& entry : entries) {
            if (!entry.is_folder) names.push_back(entry.name);
            if (entry.type == EntryType::File) documents.push_back({prefix + entry.name, below, false});
            if (entry.type == EntryType::Folder && recursive_)
                subfolders.push_back({prefix + entry.name, below + entry.name + platform::kPathSeparator});
        }
        // Taken from the back: reversed, the first subfolder comes next.
        pending.insert(pending.end(), subfolders.rbegin(), subfolders.rend());
    }
}

bool DocumentGathering::AddList(std::FILE* list, bool null_separated) {
    if (list == nullptr) return false;
    const int separator = null_separated ? '\0' : '\n';
    std::string name;
    for (int c; (c = std::fgetc(list)) != EOF;) {
        if (c != separator) {
            name += static_cast<char>(c);
            continue;
        }
        if (!null_separated && !name.empty() && name.back() == '\r') name.pop_back();
        if (!name.empty()) AddListed(platform::FromSystemCodePage(name));
        name.clear();
    }
    if (!name.empty()) AddListed(platform::FromSystemCodePage(name));
    return !std::ferror(list);
}

}  // namespace quillmark::cli
