#pragma once
// The four orders of the file list. Ties are always broken in ascending order:
// folder after name, name after folder, the name order after state or status.

#include "engine/files/file_list.h"

enum class SortField { Name, EncryptState, Status, Folder };

// Whether row a goes before row b.
bool SortsBefore(SortField field, bool descending, const quillmark::FileEntry& a, const quillmark::FileEntry& b);
