// The command line's text names, which depend on the input path alone, so
// that shards of one list, reruns and any number of jobs agree on them.
#ifndef QM_ENGINE_JOB_OUTPUT_NAMES_H
#define QM_ENGINE_JOB_OUTPUT_NAMES_H

#include <unordered_map>
#include <optional>
#include <string>
#include <vector>

namespace quillmark {

// The names of one source folder without their extensions, ignoring case:
// "doc.cwk" and "doc.CWK", or "doc" and "doc.cwk", would give one text name.
// Texts (*.txt) and folders do not count, so that a text made beside its
// document never changes the document's text name.
class FolderStems {
public:
    explicit FolderStems(const std::vector<std::wstring>& file_names);
    // "doc.txt", or the full name with ".txt" ("doc.cwk.txt") where another
    // name of the folder has the same stem.
    [[nodiscard]] std::wstring TextNameFor(const std::wstring& name) const;

private:
    std::unordered_map<std::wstring, int> counts_;
};

// The files of a folder as FolderStems takes them; empty when it cannot be listed.
[[nodiscard]] std::vector<std::wstring> FileNamesIn(const std::wstring& folder);

// Where a path listed by --files-from goes below the output folder: its
// folders as listed when relative, from the root when absolute, less the
// base folder. Nothing when it leads outside once ".." is resolved, or is
// not below the base.
[[nodiscard]] std::optional<std::wstring> ListedRelativeFolder(const std::wstring& listed, const std::wstring& base);

}  // namespace quillmark

#endif
