/*
 * Completes a folder path for joining; an empty path becomes the separator alone.
 */
#include "engine/platform/file_system.h"

namespace quillmark::platform {

std::wstring WithTrailingSeparator(std::wstring folder) {
    if (folder.empty() || !IsPathSeparator(folder.back())) folder += kPathSeparator;
    return folder;
}

}  // namespace quillmark::platform
