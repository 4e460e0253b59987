#pragma once
// The two pop-up menus, each a small skinned window of its own. A menu does
// not act: a chosen item's name goes, as a notification of that type, to the
// control that opened the menu, and its window carries the command out. The
// menu closes on a choice, on Escape and when it loses the focus, and frees
// itself when its window is gone.

#include <initializer_list>
#include <string>
#include <vector>

#include "toolkit/UIlib.h"

class KestMenuWnd : public CWindowWnd, public INotifyUI {
 public:
  // Opens the menu with its top-left corner at the screen point, over the
  // window that paints the owner. False, with nothing opened, without an owner
  // or when the window cannot be made.
  [[nodiscard]] bool PopUpAt(CControlUI* owner, int x, int y);
  CPaintManagerUI& PaintManager() { return m_pm; }

 protected:
  KestMenuWnd(const wchar_t* layoutFile, std::initializer_list<const wchar_t*> handledItems);

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND window) override;
  void HandleNotify(TNotifyUI& msg) override;

 private:
  LRESULT OnCreate();
  void AdjustMenuPosition();
  bool Handles(const std::wstring& itemName) const;

  const wchar_t* m_layoutFile;
  std::vector<const wchar_t*> m_handledItems;
  CPaintManagerUI m_pm;
  CControlUI* m_owner = nullptr;
  int m_x = 0;
  int m_y = 0;
};

// The main menu, opened by "menubtn".
class CKestSysMenuWnd final : public KestMenuWnd {
 public:
  CKestSysMenuWnd();

 protected:
  const wchar_t* QueryClassName() const override { return L"SysMenuWnd"; }
};

// The file list's menu, opened by a right-click in "filelist".
class CKestListMenuWnd final : public KestMenuWnd {
 public:
  CKestListMenuWnd();

 protected:
  const wchar_t* QueryClassName() const override { return L"ListMenuWnd"; }
};

// A new menu at the screen point; it frees itself when it closes. Null when
// it could not be opened (and nothing is left behind).
template <class Menu>
Menu* OpenMenu(CControlUI* owner, UiPoint screenPoint) {
  auto* menu = new Menu();
  if (menu->PopUpAt(owner, screenPoint.x, screenPoint.y)) return menu;
  delete menu;
  return nullptr;
}
