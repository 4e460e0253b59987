// Documents reach the file list from the file dialog, a folder scan or a
// drop; every candidate passes the same test through the dispatcher.
#ifndef QM_ENGINE_ADDING_ADDING_H
#define QM_ENGINE_ADDING_ADDING_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dispatch/dispatcher.h"
#include "engine/engine.h"
#include "engine/main_window.h"

namespace quillmark {

// The dispatcher's names of the AppleWorks kinds.
inline constexpr std::string_view kKindAppleWorks6 = "Apple Works 6";
inline constexpr std::string_view kKindWordProcessing = "Apple Works WP";
inline constexpr std::string_view kKindSpreadsheet = "Apple Works SS";
inline constexpr std::string_view kKindDatabase = "Apple Works DB";
inline constexpr std::string_view kKindPainting = "Apple Works PT";
inline constexpr std::string_view kKindDrawing = "Apple Works DR";
inline constexpr std::string_view kKindPresentation = "Apple Works PR";

// True exactly for the seven AppleWorks kind names.
[[nodiscard]] bool IsAppleWorksKind(std::string_view kind_name);

// 0 for an AppleWorks document that opens without a password; otherwise why
// not: the dispatcher's code, QM_ERR_NOT_SUPPORTED for another kind,
// QM_ERR_ENCRYPTED for a protected document, QM_ERR_PATH_TOO_LONG for a path
// that does not fit the dispatcher's buffer in the system code page.
[[nodiscard]] int32_t CheckCandidate(Dispatcher& dispatcher, const std::wstring& path);
[[nodiscard]] bool AcceptCandidate(Dispatcher& dispatcher, const std::wstring& path);

// The entry a file found at name in folder becomes.
[[nodiscard]] FileEntry MakeCandidateEntry(std::wstring name, std::wstring folder);

// Adds the top level of a folder on the calling thread (the drop thread's
// form): files already listed under the same folder (SameFolderText) and
// name are left out, subfolders are not entered. When the folder cannot be
// listed or gives nothing new, shows text 136 and re-enables the controls.
void ScanFolderInline(Engine& engine, MainWindow& window, const std::wstring& folder);

// The thread routines; Start... runs them on a worker of the engine and is
// false when no thread could be started.
void FolderScanThread(Engine& engine, MainWindow& window, const std::wstring& folder);
void DropThread(Engine& engine, MainWindow& window, const std::vector<std::wstring>& paths);
[[nodiscard]] bool StartFolderScan(Engine& engine, MainWindow& window, std::wstring folder);
// The window reads the dropped paths and releases the platform's drop
// handle itself before it hands them over.
[[nodiscard]] bool StartDrop(Engine& engine, MainWindow& window, std::vector<std::wstring> paths);

}  // namespace quillmark

#endif
