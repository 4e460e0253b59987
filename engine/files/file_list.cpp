/*
 * Keeps the documents in a vector whose positions are the window's rows, beside a hash index from
 * file name to positions. The public methods take the one mutex; the private helpers expect it to
 * be held already. Appending adds to the index, while removing, moving and sorting change
 * positions, so they rebuild it and are refused while a run holds the list. The free functions at
 * the end set the waiting status and tell the window once the list's lock is released.
 */
#include "engine/files/file_list.h"

#include <algorithm>

#include "engine/platform/file_system.h"
#include "engine/text/local_text.h"
#include "engine/text/text_ids.h"

namespace quillmark {

size_t FileList::Count() const {
    std::lock_guard guard(lock_);
    return entries_.size();
}

// Gives a copy, so the caller's entry stays valid after the lock is released, even if the list
// changes meanwhile.
std::optional<FileEntry> FileList::At(size_t index) const {
    std::lock_guard guard(lock_);
    if (index >= entries_.size()) return std::nullopt;
    return entries_[index];
}

bool FileList::Listed(const std::wstring& name, const FolderTest& same_folder) const {
    std::lock_guard guard(lock_);
    return ListedLocked(name, same_folder);
}

// The test and the append share one lock, so two threads adding the same document cannot both find
// it missing.
bool FileList::AppendUnlessListed(FileEntry entry, const FolderTest& same_folder) {
    std::lock_guard guard(lock_);
    if (ListedLocked(entry.name, same_folder)) return false;
    Append(std::move(entry));
    return true;
}

// same_folder runs with the lock held, so it must not call back into the list: the mutex is not
// recursive.
bool FileList::ListedLocked(const std::wstring& name, const FolderTest& same_folder) const {
    const auto found = by_name_.find(name);
    if (found == by_name_.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](size_t index) { return same_folder(entries_[index].folder); });
}

void FileList::Append(FileEntry entry) {
    // The size before the push is the new entry's position, and the name is read before the entry
    // is moved from.
    by_name_[entry.name].push_back(entries_.size());
    entries_.push_back(std::move(entry));
}

// After a removal, move or sort the positions change; these are the
// window's list commands, one at a time, so rebuilding is cheap enough.
void FileList::RebuildIndex() {
    by_name_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) by_name_[entries_[i].name].push_back(i);
}

bool FileList::SetStatus(size_t index, const std::wstring& status) {
    std::lock_guard guard(lock_);
    if (index >= entries_.size()) return false;
    entries_[index].status = status;
    return true;
}

void FileList::SetAllStatuses(const std::wstring& status) {
    std::lock_guard guard(lock_);
    for (FileEntry& entry : entries_) entry.status = status;
}

bool FileList::RemoveAt(size_t index) {
    std::lock_guard guard(lock_);
    if (held_for_run_ || index >= entries_.size()) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    RebuildIndex();
    return true;
}

bool FileList::Move(size_t from, size_t to) {
    std::lock_guard guard(lock_);
    if (held_for_run_ || from >= entries_.size() || to >= entries_.size()) return false;
    FileEntry moved = std::move(entries_[from]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(from));
    // The target counts in the list after the removal: moving 0 to 2 in A B C D gives B C A D.
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
    RebuildIndex();
    return true;
}

bool FileList::Clear() {
    std::lock_guard guard(lock_);
    if (held_for_run_) return false;
    entries_.clear();
    by_name_.clear();
    return true;
}

bool FileList::Sort(const std::function<bool(const FileEntry&, const FileEntry&)>& before) {
    std::lock_guard guard(lock_);
    if (held_for_run_) return false;
    // Stable, so entries that compare equal keep their order.
    std::stable_sort(entries_.begin(), entries_.end(), before);
    RebuildIndex();
    return true;
}

void FileList::HoldForRun(bool held) {
    std::lock_guard guard(lock_);
    held_for_run_ = held;
}

bool FileList::HeldForRun() const {
    std::lock_guard guard(lock_);
    return held_for_run_;
}

namespace {

// A lone separator (the root) is kept, so that it stays a folder text.
std::wstring_view WithoutTrailingSeparators(std::wstring_view folder) {
    while (folder.size() > 1 && platform::IsPathSeparator(folder.back())) folder.remove_suffix(1);
    return folder;
}

}  // namespace

bool SameFolderText(std::wstring_view a, std::wstring_view b) {
    return WithoutTrailingSeparators(a) == WithoutTrailingSeparators(b);
}

void AddFileEntry(FileList& files, MainWindow& window, FileEntry entry) {
    // Copied because the entry is moved into the call below while the test still needs its folder.
    const std::wstring folder = entry.folder;
    entry.status = text::LocalText(text::kWaitingConversion);
    const bool added = files.AppendUnlessListed(
        std::move(entry), [&](const std::wstring& listed_folder) { return SameFolderText(listed_folder, folder); });
    if (added) window.AddListRow();
}

void ResetStatuses(FileList& files, MainWindow& window) {
    files.SetAllStatuses(text::LocalText(text::kWaitingConversion));
    window.RedrawList();
}

}  // namespace quillmark
