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

std::optional<FileEntry> FileList::At(size_t index) const {
    std::lock_guard guard(lock_);
    if (index >= entries_.size()) return std::nullopt;
    return entries_[index];
}

bool FileList::Any(const std::function<bool(const FileEntry&)>& holds) const {
    std::lock_guard guard(lock_);
    return std::any_of(entries_.begin(), entries_.end(), holds);
}

bool FileList::AppendUnless(FileEntry entry, const std::function<bool(const FileEntry&)>& is_duplicate) {
    std::lock_guard guard(lock_);
    if (std::any_of(entries_.begin(), entries_.end(), is_duplicate)) return false;
    entries_.push_back(std::move(entry));
    return true;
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
    return true;
}

bool FileList::Move(size_t from, size_t to) {
    std::lock_guard guard(lock_);
    if (held_for_run_ || from >= entries_.size() || to >= entries_.size()) return false;
    FileEntry moved = std::move(entries_[from]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(from));
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
    return true;
}

bool FileList::Clear() {
    std::lock_guard guard(lock_);
    if (held_for_run_) return false;
    entries_.clear();
    return true;
}

bool FileList::Sort(const std::function<bool(const FileEntry&, const FileEntry&)>& before) {
    std::lock_guard guard(lock_);
    if (held_for_run_) return false;
    std::stable_sort(entries_.begin(), entries_.end(), before);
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

void AddFileEntry(FileList& files, MainWindow& window, FileEntry entry) {
    const std::wstring folder = platform::WithTrailingSeparator(entry.folder);
    const std::wstring name = entry.name;
    entry.status = text::LocalText(text::kWaitingConversion);
    const bool added = files.AppendUnless(std::move(entry), [&](const FileEntry& listed) {
        return listed.name == name && platform::WithTrailingSeparator(listed.folder) == folder;
    });
    if (added) window.AddListRow();
}

void ResetStatuses(FileList& files, MainWindow& window) {
    files.SetAllStatuses(text::LocalText(text::kWaitingConversion));
    window.RedrawList();
}

}  // namespace quillmark
