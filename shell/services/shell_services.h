#pragma once
// What the main window asks of the desktop besides its own controls: the
// system's file and folder choosers, the shell's "open", dropped files, message
// boxes and the two special folders. Windows provides the real ones; tests
// provide answers of their own.

#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/ui_platform.h"

class ShellServices {
 public:
  virtual ~ShellServices() = default;

  // The folder browser (file-system folders only); nothing when cancelled.
  virtual std::optional<std::wstring> BrowseForFolder(HWND owner, const std::wstring& title) = 0;
  // The open-file dialog for one existing file; nothing when cancelled.
  virtual std::optional<std::wstring> ChooseFile(HWND owner) = 0;
  // Starts the application registered for the document; failures are not reported.
  virtual void OpenDocument(HWND owner, const std::wstring& path) = 0;
  // The paths of a drop; the drop handle is released in every case.
  virtual std::vector<std::wstring> TakeDroppedFiles(WPARAM drop) = 0;
  // Lets files be dropped on the window from less privileged programs.
  virtual void AllowDropsFromLowerPrivilege(HWND window) = 0;
  // A localized message box (title 0 means 190); returns the answer.
  virtual int ShowMessage(HWND owner, int textId, int titleId, unsigned style) = 0;
  // Without a trailing separator.
  virtual std::wstring DesktopFolder() = 0;
  virtual std::wstring DocumentsFolder() = 0;
};

#ifdef _WIN32
// The Windows shell, common dialogs and message boxes.
class WindowsShellServices final : public ShellServices {
 public:
  std::optional<std::wstring> BrowseForFolder(HWND owner, const std::wstring& title) override;
  std::optional<std::wstring> ChooseFile(HWND owner) override;
  void OpenDocument(HWND owner, const std::wstring& path) override;
  std::vector<std::wstring> TakeDroppedFiles(WPARAM drop) override;
  void AllowDropsFromLowerPrivilege(HWND window) override;
  int ShowMessage(HWND owner, int textId, int titleId, unsigned style) override;
  std::wstring DesktopFolder() override;
  std::wstring DocumentsFolder() override;
};
#endif
