// The command line's look at the file system: folder listings that say what
// each entry is, the kind of a path named, and the lists it reads. Failures
// give the system's error number, for messages that say why.
#ifndef QM_CLI_FILES_H
#define QM_CLI_FILES_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quillmark::cli {

enum class EntryType { File, Folder, Other };

struct FolderEntry {
    std::wstring name;
    EntryType type;
    bool is_folder;  // a folder or a link to one, whether it is entered or not
};

// The folder's entries in the order the file system gives them, without "."
// and "..". The listing's own type is used where it has one; a symbolic link
// takes the type of what it points to, except that a link to a folder is
// Other unless follow_links (find and grep -r do not follow them either: a
// link to / would walk the disk).
[[nodiscard]] bool ListEntries(const std::wstring& folder, bool follow_links, std::vector<FolderEntry>& entries,
                               int& error_number);

enum class PathKind { Missing, File, Folder, Other };
[[nodiscard]] PathKind KindOfPath(const std::wstring& path);

}  // namespace quillmark::cli

#endif
