#include "cli/documents.h"

#include <algorithm>
#include <set>

#include "cli/files.h"
#include "cli/texts.h"
#include "engine/job/output_names.h"
#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"
#include "engine/shared_work.h"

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

void DocumentGathering::LookInside(const std::wstring& folder, FolderLook& look) const {
    look.looked_inside = true;
    look.listed = ListEntries(folder, follow_links_, look.entries, look.error_number);
    std::sort(look.entries.begin(), look.entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
}

// Lists a tree's folders on several threads, a level at a time, for the walk
// to find them listed. A folder seen before on another path (a link back up)
// is not looked into again, so a loop ends; the walk decides in its own
// order which path enters it.
void DocumentGathering::LookAhead(const std::wstring& folder) {
    std::set<std::pair<uint64_t, uint64_t>> seen;
    std::vector<std::wstring> level{folder};
    while (!level.empty()) {
        std::vector<FolderLook> looks(level.size());
        ShareOut(level.size(), scan_threads_, [&](size_t i) {
            looks[i].identified = platform::IdentifyFile(level[i], looks[i].identity);
            if (looks[i].identified) LookInside(level[i], looks[i]);
        });
        std::vector<std::wstring> next;
        for (size_t i = 0; i < level.size(); ++i) {
            FolderLook& look = looks[i];
            if (look.listed && seen.insert({look.identity.volume, look.identity.index}).second) {
                const std::wstring prefix = platform::WithTrailingSeparator(level[i]);
                for (const FolderEntry& entry : look.entries)
                    if (entry.type == EntryType::Folder) next.push_back(prefix + entry.name);
            }
            looked_ahead_.emplace(std::move(level[i]), std::move(look));
        }
        level = std::move(next);
    }
}

// The folder as listed ahead, else identified now (and looked into only
// when the walk enters it).
DocumentGathering::FolderLook DocumentGathering::TakeLook(const std::wstring& folder) {
    if (auto found = looked_ahead_.extract(folder)) return std::move(found.mapped());
    FolderLook look;
    look.identified = platform::IdentifyFile(folder, look.identity);
    return look;
}

// Entries in name order, so that a tree gives the same list, report and
// names every time, whatever order the file system keeps.
void DocumentGathering::AddFolder(const std::wstring& folder, const std::wstring& relative) {
    if (recursive_ && scan_threads_ > 1) LookAhead(folder);
    std::set<std::pair<uint64_t, uint64_t>> entered;  // what tells one folder from another, however it was reached
    std::vector<std::pair<std::wstring, std::wstring>> pending{{folder, relative}};
    while (!pending.empty()) {
        const auto [here, below] = pending.back();
        pending.pop_back();
        FolderLook look = TakeLook(here);
        if (look.identified && !entered.insert({look.identity.volume, look.identity.index}).second) continue;
        if (!look.looked_inside) LookInside(here, look);
        if (!look.listed) {
            problems.push_back({here, Say(text::kCliCannotRead, {SystemReason(look.error_number)})});
            continue;
        }
        const std::wstring prefix = platform::WithTrailingSeparator(here);
        std::vector<std::wstring>& names = file_names[prefix];
        std::vector<std::pair<std::wstring, std::wstring>> subfolders;
        for (const FolderEntry& entry : look.entries) {
            if (!entry.is_folder) names.push_back(entry.name);
            if (entry.type == EntryType::File) documents.push_back({prefix + entry.name, below, false});
            if (entry.type == EntryType::Folder && recursive_)
                subfolders.push_back({prefix + entry.name, below + entry.name + platform::kPathSeparator});
        }
        // Taken from the back: reversed, the first subfolder comes next.
        pending.insert(pending.end(), subfolders.rbegin(), subfolders.rend());
    }
    looked_ahead_.clear();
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
