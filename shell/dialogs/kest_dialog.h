#pragma once
// What every dialog of the main window shares: the main window it belongs to,
// closing with the main window enabled again, and recognising its buttons.

#include <string_view>

#include "shell/window/kest_window_impl_base.h"

class PlumeKestWnd;

class KestDialog : public KestWindowImplBase {
public:
  void SetOwner(PlumeKestWnd* owner) { m_owner = owner; }

protected:
  // Enables the main window and closes the dialog.
  void CloseToOwner();
  void Minimize();
  // A "click" from the control of that name (compared ignoring case).
  static bool IsClickOn(const TNotifyUI& msg, std::wstring_view name);
  // The control of that name and class, or null.
  template <class Control>
  Control* Find(const wchar_t* name) {
    return dynamic_cast<Control*>(m_pm.FindControl(name));
  }

  PlumeKestWnd* m_owner = nullptr;
};
