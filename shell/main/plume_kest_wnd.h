#pragma once
// PlumeKestWnd: Quillmark's main window. It shows the file list, the output
// folder, the encoding selectors and the start button, keeps the settings
// controls in step with the settings files, and is the engine's window.
// Worker threads reach its controls only through the window's own thread.

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "engine/main_window.h"
#include "engine/settings/settings_files.h"
#include "shell/main/list_sort.h"
#include "shell/main/tidal_set_frame.h"
#include "shell/services/shell_services.h"
#include "toolkit/UIlib.h"

// The two private messages: the language dialog asks for a rebuilt layout,
// and new rows reach the list on the window's thread.
constexpr UINT WM_RELOADSKIN = WM_USER + 10;
constexpr UINT WM_ADDLISTROW = WM_USER + 50;

class PlumeKestWnd : public CWindowWnd, public INotifyUI, public IListCallbackUI, public quillmark::MainWindow {
 public:
  PlumeKestWnd(quillmark::Engine& engine, ShellServices& services, std::wstring workDirSettingsFile);
  ~PlumeKestWnd() override;

  // The engine's window.
  void SetControlsEnabled(bool enabled) override;
  void SetStartButtonInput(bool takesInput) override;
  void SetStartCaption(int textId) override;
  int ShowMessage(quillmark::MessageOwner owner, int textId, int titleId, unsigned style) override;
  void AddListRow() override;
  void RedrawList() override;
  [[nodiscard]] quillmark::RunSettings ReadRunSettings() override;
  void AcceptDrops() override;
  void ClearPasswords() override;
  std::atomic<int32_t>& IsRunning() override { return m_isRunning; }

  // Fills "ComboUI1" with the encodings of a group and selects the first.
  void RefillEncodingCombo(int group);

  // What the dialogs read and write.
  CPaintManagerUI& PaintManager() { return m_pm; }
  quillmark::Engine& Engine() { return m_engine; }
  ShellServices& Services() { return m_services; }
  CListUI* FileListControl() const { return m_list; }
  quillmark::EncodingChoice& EncodingChoice() { return m_choice; }
  std::wstring OpenPassword;
  std::wstring PermissionPassword;

 protected:
  const wchar_t* QueryClassName() const override { return L"x-Quillmark"; }
  UINT GetClassStyle() const override { return CS_DBLCLKS; }
  // No exception leaves it: the window system's callback cannot carry one.
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND window) override;
  void HandleNotify(TNotifyUI& msg) override;
  const wchar_t* GetItemText(CControlUI* element, int row, int column) override;

 private:
  // Window set-up (plume_kest_wnd.cpp).
  LRESULT RouteMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnWindowCreate();
  void BuildLayout();
  void ReloadSkin();
  void DispatchNotify(TNotifyUI& msg);
  // Runs on the window's thread and waits for it; called from workers too.
  void OnWindowThread(const std::function<void()>& work);

  // Settings controls, start button, busy state (settings_controls.cpp).
  void SetupControls();
  void FindControls();
  void OnItemSelect(CControlUI* sender);
  void OnOptionChanged(CControlUI* sender);
  void UpdateByteOrderOptions();
  void BrowseOutputFolder();
  void OnStart();
  void OnClose();

  // Menus, help and the dialogs they open (menu_commands.cpp); true when the notification was one of theirs.
  bool DispatchMenuCommand(TNotifyUI& msg);
  void OpenHelp();
  void OpenPasswordDialog();
  void OpenDocumentProperties();
  // The entry of the selected row; nothing without a selection.
  std::optional<quillmark::FileEntry> SelectedEntry() const;

  // The file list's commands (list_commands.cpp).
  void AddFile();
  void AddFolder();
  LRESULT OnDropFiles(WPARAM drop);
  void RemoveSelected();
  void RemoveAll();
  void MoveSelected(int step);
  void OnListKey(WPARAM key);
  void OpenSelected();
  void SortBy(CControlUI* header);
  int Selection() const;

  quillmark::Engine& m_engine;
  ShellServices& m_services;
  std::wstring m_workDirSettingsFile;
  CPaintManagerUI m_pm;
  CPageBuilderCallbackEx m_builderCallback;
  std::thread::id m_windowThread;
  std::atomic<HWND> m_liveWindow{nullptr};  // null once the window is being destroyed
  std::atomic<int32_t> m_isRunning{0};
  bool m_dropInProgress = false;
  std::array<bool, 4> m_sortFlags{};
  quillmark::EncodingChoice m_choice;
  std::wstring m_desktop;    // with a trailing separator
  std::wstring m_documents;  // with a trailing separator

  CButtonUI* m_closeBtn = nullptr;
  CButtonUI* m_minBtn = nullptr;
  CButtonUI* m_menuBtn = nullptr;
  CButtonUI* m_startBtn = nullptr;
  CListUI* m_list = nullptr;
  CComboUI* m_folderSet = nullptr;
  CEditUI* m_outPath = nullptr;
  CButtonUI* m_browseBtn = nullptr;
  COptionUI* m_addTime = nullptr;
  CComboUI* m_encodings = nullptr;  // "ComboUI1"
  CComboUI* m_groups = nullptr;     // "ComboUI2"
  COptionUI* m_bigEndian = nullptr;
  COptionUI* m_littleEndian = nullptr;
};
