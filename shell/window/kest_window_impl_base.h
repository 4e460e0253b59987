#pragma once
// KestWindowImplBase: the base of Quillmark's dialogs. A caption-less window
// whose whole content is a layout of the skin, dragged by its caption strip;
// the derived dialog names its class and layout and handles the notifications.
// The object frees itself when its window is gone.

#include <string>

#include "toolkit/UIlib.h"

class KestWindowImplBase : public CWindowWnd, public INotifyUI, public IDialogBuilderCallback {
 public:
  KestWindowImplBase() = default;
  ~KestWindowImplBase() override = default;

  CPaintManagerUI& PaintManager() { return m_pm; }
  // Dialog layouts use toolkit controls only.
  CControlUI* MakeCustomControl(std::wstring_view) override { return nullptr; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND window) override;

  virtual LRESULT OnFrameActivate(WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT OnFrameCalcSize(WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT OnFrameHitTest(WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT OnWindowCreate(WPARAM wParam, LPARAM lParam, bool& handled);
  // The program's folder followed by the skin folder.
  virtual std::wstring SkinFolderPath() const;
  virtual const wchar_t* LayoutFileName() const = 0;

  CPaintManagerUI m_pm;
};

// A dialog whose SetupControls runs while its window is created, not by the opener.
template <class Dialog>
concept SetsUpWhileCreated = requires {
  requires Dialog::kSetsUpWhileCreated;
};

inline constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | (WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX);

// The opening pattern every dialog follows: the main window disabled (unless
// the dialog keeps it usable), the dialog created over it, told its owner,
// centred, filled (SetupControls, then what fill adds) and shown. Closing
// re-enables the owner (the dialog's job).
template <class Dialog, class Owner, class Fill>
Dialog* OpenDialog(Owner& owner, const wchar_t* windowName, bool disableOwner, Fill&& fill) {
  if (disableOwner) owner.EnableWindow(false);
  auto* dialog = new Dialog();
  // No minimise box: a dialog is minimised only with the program (KestDialog).
  if (dialog->Create(owner.GetHWND(), windowName, kDialogStyle, 0, 0, 0, 0, 0) == nullptr) {
    delete dialog;
    if (disableOwner) owner.EnableWindow(true);
    return nullptr;
  }
  dialog->SetOwner(&owner);
  dialog->CenterWindow();
  if constexpr (!SetsUpWhileCreated<Dialog>) dialog->SetupControls();
  fill(*dialog);
  dialog->ShowWindow(true);
  return dialog;
}

template <class Dialog, class Owner>
Dialog* OpenDialog(Owner& owner, const wchar_t* windowName, bool disableOwner = true) {
  return OpenDialog<Dialog>(owner, windowName, disableOwner, [](Dialog&) {});
}
