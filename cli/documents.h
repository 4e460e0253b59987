// The documents a convert command works on: the files named, the documents
// in the folders named (with --recursive the whole tree, each folder entered
// once however it is reached, so a link back up is no loop), and the paths
// listed in a --files-from list.
#ifndef QM_CLI_DOCUMENTS_H
#define QM_CLI_DOCUMENTS_H

#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/files.h"
#include "engine/platform/file_system.h"

namespace quillmark::cli {

struct FoundDocument {
    std::wstring path;
    // The folders between the folder named and the document, each followed
    // by a separator; for a listed path its folders as listed (from the root
    // for an absolute one, less --base); empty for a file named itself.
    std::wstring relative_folder;
    // Named by the user, so that a file that is no document is an error; in
    // a scanned folder it is passed over.
    bool named = true;
};

// The names of the files (all but folders) in each folder a scan listed,
// keyed by the folder with its separator.
using FolderFileNames = std::unordered_map<std::wstring, std::vector<std::wstring>>;

struct PathProblem {
    std::wstring path;
    std::wstring text;
};

class DocumentGathering {
public:
    // listed_base: with -o, what to strip from listed paths ("" for
    // nothing); without -o, none (listed paths keep no folders).
    // follow_links: links to folders are entered too (each folder once).
    // scan_threads: how many threads may list the folders of a tree.
    DocumentGathering(bool recursive, bool follow_links, std::optional<std::wstring> listed_base, int scan_threads = 1)
        : recursive_(recursive),
          follow_links_(follow_links),
          scan_threads_(scan_threads),
          listed_base_(std::move(listed_base)) {}

    void AddPath(const std::wstring& path, const std::wstring& relative = L"");
    // Each line (or NUL-separated name) of the list is a path. False when
    // the list cannot be read.
    [[nodiscard]] bool AddList(std::FILE* list, bool null_separated);

    std::vector<FoundDocument> documents;
    std::vector<PathProblem> problems;
    // What the scan saw of the folders it listed, so that the texts are named
    // without listing them again.
    FolderFileNames file_names;

private:
    // What was seen of one folder: what tells it from the others, and its
    // entries in name order or why they could not be had.
    struct FolderLook {
        bool identified = false;
        platform::FileId identity;
        bool looked_inside = false;
        bool listed = false;
        int error_number = 0;
        std::vector<FolderEntry> entries;
    };

    void AddFolder(const std::wstring& folder, const std::wstring& relative);
    void AddListed(const std::wstring& path);
    void LookInside(const std::wstring& folder, FolderLook& look) const;
    void LookAhead(const std::wstring& folder);
    [[nodiscard]] FolderLook TakeLook(const std::wstring& folder);

    bool recursive_;
    bool follow_links_;
    int scan_threads_;
    std::optional<std::wstring> listed_base_;
    // The folders of a tree listed ahead of the walk, by path.
    std::unordered_map<std::wstring, FolderLook> looked_ahead_;
};

}  // namespace quillmark::cli

#endif
