#include "shell/app/scratch_folder.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/platform/file_system.h"

std::wstring ScratchFolderPath(const std::wstring& temporaryFolder) {
  return quillmark::platform::WithTrailingSeparator(temporaryFolder) + L"etc";
}

int DeleteFolderTree(const std::wstring& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::directory_iterator listing(fs::path(path), error);
  if (error) return 0;
  std::vector<fs::directory_entry> entries;
  for (; listing != fs::directory_iterator(); listing.increment(error)) {
    if (error) break;
    entries.push_back(*listing);
  }
  for (const fs::directory_entry& entry : entries) {
    std::error_code ignored;
    // A link to a folder is removed itself; the folder it names is not ours to empty.
    // A subfolder that stays keeps this folder too, which the last removal below tells.
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
      static_cast<void>(DeleteFolderTree(entry.path().wstring()));
    else fs::remove(entry.path(), ignored);
  }
  std::error_code ignored;
  fs::remove(fs::path(path), ignored);  // fails, and stays, when something inside could not be deleted
  return 1;
}
