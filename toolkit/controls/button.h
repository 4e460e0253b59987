#pragma once
// Buttons raise "click"; options keep a selected state, raise "selectchanged"
// and, when they share a group name, select one of the group at a time.

#include "toolkit/core/control.h"

class CButtonUI : public CControlUI {
 public:
  CButtonUI() { m_textAlign = kAlignCenter | kAlignVCenter; }
  std::wstring_view GetClass() const override { return L"ButtonUI"; }
  void SetAttribute(std::wstring_view name, std::wstring_view value) override;
  void DoEvent(TEventUI& event) override;
  void SetEnabled(bool enabled) override;
  CControlUI* FocusTarget() override { return this; }
  void SetHotBkColor(std::uint32_t argb) { m_hotBkColor = argb; }
  // What a click does, asked for by a key: nothing while the button is hidden
  // or looks disabled.
  void Click();

 protected:
  // What a completed click does; buttons notify "click".
  virtual void Activate(UiPoint pt);
  void PaintBackground(IUiRenderer& renderer) override;
  bool LooksEnabled() const override { return IsEnabled() && IsMouseEnabled(); }

  std::uint32_t m_hotBkColor = 0;
  std::uint32_t m_pushedBkColor = 0;
  bool m_hot = false;
  bool m_pushed = false;
};

class COptionUI : public CButtonUI {
 public:
  COptionUI() { m_textAlign = kAlignLeft | kAlignVCenter; }
  std::wstring_view GetClass() const override { return L"OptionUI"; }
  void SetAttribute(std::wstring_view name, std::wstring_view value) override;

  bool IsSelected() const { return m_selected; }
  // Notifies "selectchanged" when the state changes and the option is in a window.
  void Selected(bool selected);

 protected:
  void Activate(UiPoint pt) override;
  void PaintText(IUiRenderer& renderer) override;

 private:
  void DeselectGroupSiblings(CControlUI* node);

  std::wstring m_group;
  std::uint32_t m_markColor = 0xFF2D6CDFu;
  bool m_selected = false;
};
