#pragma once
// Notifications: what a control tells its window ("click", "selectchanged",
// "itemselect", "itemactivate", "headerclick", "menu", "windowinit", "killfocus",
// or any type a menu forwards).

#include <string>

#include "toolkit/core/ui_geometry.h"
#include "toolkit/core/ui_platform.h"

class CControlUI;

struct TNotifyUI {
  std::wstring sType;
  CControlUI* pSender = nullptr;
  UiPoint ptMouse;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class INotifyUI {
 public:
  virtual ~INotifyUI() = default;
  virtual void HandleNotify(TNotifyUI& msg) = 0;
};
