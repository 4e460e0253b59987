#pragma once

#include <string>

// The scratch folder removed at exit: the temporary folder, one separator, "etc".
std::wstring ScratchFolderPath(const std::wstring& temporaryFolder);

// Deletes the folder and everything below it, depth first. 1 when the folder
// could be listed (whether or not every deletion succeeded), 0 when it could
// not (nothing is deleted then).
[[nodiscard]] int DeleteFolderTree(const std::wstring& path);
