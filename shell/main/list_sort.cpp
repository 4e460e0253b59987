/*
 * Compares two file entries for the column the list is sorted by. State and status compare their
 * texts first and fall back on the name order when these are equal.
 */
#include "shell/main/list_sort.h"

#include "toolkit/core/ui_text.h"

namespace {

using quillmark::FileEntry;

// Names first, and the folder when the names differ only in letter case.
bool NameOrder(bool descending, const FileEntry& a, const FileEntry& b) {
  // Letter case is ignored only to find ties. Other names compare by character code, so "B.doc"
  // goes before "a.doc" when ascending (66 against 97).
  if (!UiEqualsNoCase(a.name, b.name)) return descending ? a.name > b.name : a.name < b.name;
  return a.folder < b.folder;
}

// NameOrder with the roles swapped: the folder decides, the name breaks the tie.
bool FolderOrder(bool descending, const FileEntry& a, const FileEntry& b) {
  if (!UiEqualsNoCase(a.folder, b.folder)) return descending ? a.folder > b.folder : a.folder < b.folder;
  return a.name < b.name;
}

bool TextThenName(const std::wstring& ta, const std::wstring& tb, bool descending, const FileEntry& a,
                  const FileEntry& b) {
  if (ta != tb) return descending ? ta > tb : ta < tb;
  return NameOrder(false, a, b);
}

}  // namespace

bool SortsBefore(SortField field, bool descending, const FileEntry& a, const FileEntry& b) {
  switch (field) {
    case SortField::Name: return NameOrder(descending, a, b);
    case SortField::Folder: return FolderOrder(descending, a, b);
    case SortField::EncryptState: return TextThenName(a.encrypt_state, b.encrypt_state, descending, a, b);
    case SortField::Status: return TextThenName(a.status, b.status, descending, a, b);
  }
  return false;
}
