#pragma once
// What every dialog of the main window shares: the main window it belongs to,
// closing with the main window enabled again, recognising its buttons, and
// the keys of a dialog: Enter presses its positive button, Escape its Cancel
// (or Close) button.

#include <string_view>

#include "shell/window/kest_window_impl_base.h"

class PlumeKestWnd;

class KestDialog : public KestWindowImplBase {
 public:
  void SetOwner(PlumeKestWnd* owner) { m_owner = owner; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The buttons Enter and Escape press, by name.
  virtual const wchar_t* EnterButtonName() const = 0;
  virtual const wchar_t* EscapeButtonName() const = 0;

  // Enables the main window and closes the dialog.
  void CloseToOwner();
  // A "click" from the control of that name (compared ignoring case).
  static bool IsClickOn(const TNotifyUI& msg, std::wstring_view name);
  // The control of that name and class, or null.
  template <class Control>
  Control* Find(const wchar_t* name) {
    return dynamic_cast<Control*>(m_pm.FindControl(name));
  }

  PlumeKestWnd* m_owner = nullptr;

 private:
  // As a click on it would: nothing when the button is absent, hidden or disabled.
  void PressButton(const wchar_t* name);
};
