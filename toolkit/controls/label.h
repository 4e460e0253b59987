#pragma once

#include "toolkit/core/control.h"

// A text on a coloured background; the controls' default look.
class CLabelUI : public CControlUI {
 public:
  std::wstring_view GetClass() const override { return L"LabelUI"; }
};

// Read-only text of several paragraphs, wrapped at the control's width.
class CRichEditUI : public CControlUI {
 public:
  CRichEditUI() { m_textAlign = kAlignLeft | kAlignTop | kAlignWordBreak; }
  std::wstring_view GetClass() const override { return L"RichEditUI"; }
  void AppendText(std::wstring_view text) { SetText(m_text + std::wstring(text)); }
};
