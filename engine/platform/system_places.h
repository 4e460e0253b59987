// Where the system keeps things the engine reads: the program's folder, the
// working folder, the user's desktop and documents, the default locale.
#ifndef QM_ENGINE_PLATFORM_SYSTEM_PLACES_H
#define QM_ENGINE_PLATFORM_SYSTEM_PLACES_H

#include <string>

namespace quillmark::platform {

// Folders without a trailing separator; empty when the system cannot say.
[[nodiscard]] std::wstring ProgramFolder();
[[nodiscard]] std::wstring WorkingFolder();
[[nodiscard]] std::wstring DesktopFolder();
[[nodiscard]] std::wstring DocumentsFolder();

// The system's default locale id (1033 English, 1041 Japanese, 2052 Chinese,
// others as the system gives them; 0 when unknown).
[[nodiscard]] int SystemDefaultLocaleId();

}  // namespace quillmark::platform

#endif
