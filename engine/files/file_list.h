// The documents collected for conversion, one entry per row of the window's
// list, in the same order. The window thread, the adding threads and the
// runner all use it, so every access takes the list's lock; a run holds the
// list so that the entries it addresses by index cannot move or vanish.
#ifndef QM_ENGINE_FILES_FILE_LIST_H
#define QM_ENGINE_FILES_FILE_LIST_H

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/main_window.h"

namespace quillmark {

// Display texts are stored in the language current when they were set.
struct FileEntry {
    std::wstring name;           // file name with extension
    std::wstring folder;         // the document's folder (see AddFileEntry and the folder scan)
    std::wstring encrypt_state;  // text 159 when added
    std::wstring doc_password;   // never filled by the engine
    std::wstring status;         // texts 164, 165, 166, 238
};

class FileList {
public:
    [[nodiscard]] size_t Count() const;
    // Nothing for an index outside the list.
    [[nodiscard]] std::optional<FileEntry> At(size_t index) const;

    // The duplicate rules compare names first, so they look only at the
    // entries of the same name, found through an index: adding thousands of
    // documents stays linear. same_folder decides between them.
    using FolderTest = std::function<bool(const std::wstring& listed_folder)>;
    [[nodiscard]] bool Listed(const std::wstring& name, const FolderTest& same_folder) const;
    // Appends unless Listed(entry.name, same_folder), in one step. True when appended.
    [[nodiscard]] bool AppendUnlessListed(FileEntry entry, const FolderTest& same_folder);
    // False for an index outside the list.
    [[nodiscard]] bool SetStatus(size_t index, const std::wstring& status);
    void SetAllStatuses(const std::wstring& status);

    // The window's list commands. Each is refused (false) while a run holds
    // the list; appending stays possible, as it does not move any entry.
    [[nodiscard]] bool RemoveAt(size_t index);
    [[nodiscard]] bool Move(size_t from, size_t to);
    [[nodiscard]] bool Clear();
    [[nodiscard]] bool Sort(const std::function<bool(const FileEntry&, const FileEntry&)>& before);

    void HoldForRun(bool held);
    [[nodiscard]] bool HeldForRun() const;

private:
    [[nodiscard]] bool ListedLocked(const std::wstring& name, const FolderTest& same_folder) const;
    void Append(FileEntry entry);
    void RebuildIndex();

    mutable std::mutex lock_;
    std::vector<FileEntry> entries_;
    std::unordered_map<std::wstring, std::vector<size_t>> by_name_;  // positions in entries_
    bool held_for_run_ = false;
};

// Whether two folder texts name one folder for the duplicate rules: equal
// once their trailing separators are set aside, so "docs" and "docs\" are
// one folder, while "Docs" is another (the comparison is exact otherwise).
[[nodiscard]] bool SameFolderText(std::wstring_view a, std::wstring_view b);

// Adds one entry built by the caller (name, folder, encryption state) unless
// it duplicates one already listed: the same folder text (SameFolderText)
// and the same name, compared exactly. Sets the status to "Waiting
// conversion" and hands the window a new row.
void AddFileEntry(FileList& files, MainWindow& window, FileEntry entry);

// Every status back to "Waiting conversion", and the list redrawn.
void ResetStatuses(FileList& files, MainWindow& window);

}  // namespace quillmark

#endif
