#include "toolkit/controls/edit.h"

#include "toolkit/core/ui_text.h"
#include "toolkit/paint/paint_manager.h"

void CEditUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
  bool flag = false;
  int number = 0;
  if (name == L"readonly" && UiParseBool(value, flag)) SetReadOnly(flag);
  else if (name == L"password" && UiParseBool(value, flag)) SetPasswordMode(flag);
  else if (name == L"maxchar" && UiParseInt(value, number)) SetMaxChar(number);
  else CControlUI::SetAttribute(name, value);
}

void CEditUI::SetPasswordMode(bool password) {
  m_password = password;
  Invalidate();
}

void CEditUI::SetMaxChar(int maxChar) {
  m_maxChar = maxChar < 0 ? 0 : maxChar;
  if (static_cast<int>(m_text.size()) > m_maxChar)
    CControlUI::SetText(std::wstring_view(m_text).substr(0, static_cast<size_t>(m_maxChar)));
}

void CEditUI::SetText(std::wstring_view text) {
  if (static_cast<int>(text.size()) > m_maxChar) text = text.substr(0, static_cast<size_t>(m_maxChar));
  CControlUI::SetText(text);
}

void CEditUI::DoEvent(TEventUI& event) {
  // Typing starts on a click, and when the program puts the focus here.
  if (event.type == UiEventType::ButtonDown || event.type == UiEventType::DoubleClick ||
      event.type == UiEventType::SetFocus) {
    if (IsEnabled() && m_manager != nullptr) m_manager->BeginNativeEdit(this);
    return;
  }
  // What was typed is the control's text before the control that took the focus acts on it (a click on "Save").
  if (event.type == UiEventType::KillFocus) {
    if (m_manager != nullptr) m_manager->CloseNativeParts(this, true);
    return;
  }
  CControlUI::DoEvent(event);
}

void CEditUI::PaintText(IUiRenderer& renderer) {
  std::wstring shown = m_password ? std::wstring(m_text.size(), L'*') : m_text;
  if (!shown.empty())
    renderer.DrawString(GetPos().Deflated(m_textPadding), shown, CurrentTextColor(), m_font, m_textAlign);
}
