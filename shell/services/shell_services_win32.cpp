#include "shell/services/shell_services.h"

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include "engine/platform/system_places.h"
#include "engine/text/local_text.h"

std::optional<std::wstring> WindowsShellServices::BrowseForFolder(HWND owner, const std::wstring& title) {
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (chosen == nullptr) return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  // Virtual folders have no file system path and give FALSE. The answer is kept in a flag so that
  // the item list is freed before either return.
  bool named = SHGetPathFromIDListW(chosen, path) != FALSE;
  CoTaskMemFree(chosen);
  if (!named) return std::nullopt;
  return std::wstring(path);
}

std::optional<std::wstring> WindowsShellServices::ChooseFile(HWND owner) {
  wchar_t file[260] = {};
  wchar_t title[100] = {};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = L"Appleworks\0*.*\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = static_cast<DWORD>(std::size(file));
  dialog.lpstrFileTitle = title;
  dialog.nMaxFileTitle = static_cast<DWORD>(std::size(title));
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
  // FALSE covers cancelling and errors alike, such as a path that does not fit the 260 characters
  // of the buffer with its terminator.
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return std::wstring(file);
}

void WindowsShellServices::OpenDocument(HWND owner, const std::wstring& path) {
  ShellExecuteW(owner, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::vector<std::wstring> WindowsShellServices::TakeDroppedFiles(WPARAM drop) {
  auto handle = reinterpret_cast<HDROP>(drop);
  // Released however this ends, a failed allocation included.
  struct DropRelease {
    HDROP handle;
    ~DropRelease() { DragFinish(handle); }
  } release{handle};
  std::vector<std::wstring> paths;
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  UINT count = DragQueryFileW(handle, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    UINT length = DragQueryFileW(handle, i, nullptr, 0);
    // The length excludes the terminator that the second query writes: a path of 10 characters
    // needs 11, and the resize then drops the extra one.
    std::wstring path(length + 1, L'\0');
    DragQueryFileW(handle, i, path.data(), length + 1);
    path.resize(length);
    paths.push_back(std::move(path));
  }
  return paths;
}

void WindowsShellServices::AllowDropsFromLowerPrivilege(HWND) {
  // Looked up by name: systems before Vista do not have it, and then nothing needs opening.
  HMODULE user32 = LoadLibraryW(L"user32.dll");
  if (user32 == nullptr) return;
  using FilterFunction = BOOL(WINAPI*)(UINT, DWORD);
  auto filter =
      reinterpret_cast<FilterFunction>(reinterpret_cast<void*>(GetProcAddress(user32, "ChangeWindowMessageFilter")));
  if (filter != nullptr) {
    constexpr DWORD kAllow = 1;  // MSGFLT_ADD
    filter(0x0049, kAllow);      // WM_COPYGLOBALDATA, which carries the dropped data
    filter(WM_DROPFILES, kAllow);
  }
  FreeLibrary(user32);
}

int WindowsShellServices::ShowMessage(HWND owner, int textId, int titleId, unsigned style) {
  return quillmark::text::ShowLocalMessage(owner, textId, titleId, style);
}

std::wstring WindowsShellServices::DesktopFolder() { return quillmark::platform::DesktopFolder(); }
std::wstring WindowsShellServices::DocumentsFolder() { return quillmark::platform::DocumentsFolder(); }
