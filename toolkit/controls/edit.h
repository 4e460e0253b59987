#pragma once
// A one-line edit. Typing happens in a native edit window that the paint
// manager opens over the control when it is clicked or given the focus.

#include "toolkit/core/control.h"

class CEditUI : public CControlUI {
 public:
  CEditUI() {
    m_textPadding = {4, 0, 4, 0};
    m_bkColor = 0xFFFFFFFFu;
  }
  std::wstring_view GetClass() const override { return L"EditUI"; }
  void SetAttribute(std::wstring_view name, std::wstring_view value) override;
  void DoEvent(TEventUI& event) override;
  CControlUI* FocusTarget() override { return this; }

  bool IsReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
  bool IsPasswordMode() const { return m_password; }
  void SetPasswordMode(bool password);
  int GetMaxChar() const { return m_maxChar; }
  // Longer texts are cut, and the native window refuses further typing.
  void SetMaxChar(int maxChar);
  void SetText(std::wstring_view text) override;

 protected:
  void PaintText(IUiRenderer& renderer) override;
  bool LooksEnabled() const override { return IsEnabled() && IsMouseEnabled(); }

 private:
  int m_maxChar = 255;
  bool m_readOnly = false;
  bool m_password = false;
};
