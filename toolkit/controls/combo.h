#pragma once
// A combo holds its items as children (CListLabelElementUI) and shows the
// selected one; the paint manager opens the drop-down list on a click.

#include "toolkit/core/container.h"

// An item: of a combo, or of a pop-up menu. Clicked in a menu it raises
// "itemselect" and then "itemclick", so a menu can close itself and still act on the item.
class CListLabelElementUI : public CControlUI {
 public:
  CListLabelElementUI() { m_textPadding = {6, 0, 6, 0}; }
  std::wstring_view GetClass() const override { return L"ListLabelElementUI"; }
  void SetAttribute(std::wstring_view name, std::wstring_view value) override;
  void DoEvent(TEventUI& event) override;

 protected:
  void PaintBackground(IUiRenderer& renderer) override;

 private:
  std::uint32_t m_hotBkColor = 0;
  bool m_hot = false;
  bool m_pushed = false;
};

class CComboUI : public CContainerUI {
 public:
  CComboUI() {
    m_textPadding = {6, 0, 22, 0};
    m_bkColor = 0xFFFFFFFFu;
  }
  std::wstring_view GetClass() const override { return L"ComboUI"; }
  void SetAttribute(std::wstring_view name, std::wstring_view value) override;

  int GetCurSel() const { return m_curSel; }
  // Selecting another item notifies "itemselect" (wParam the new, lParam the old index),
  // whether the user or the program chose it. Out-of-range indexes are refused.
  bool SelectItem(int index);
  bool AddAt(CControlUI* control, int index) override;
  bool RemoveAt(int index) override;
  void RemoveAll() override;
  // The text shown: the selected item's text, else the combo's own text.
  std::wstring GetText() const override;

  CControlUI* FindControlAt(UiPoint pt) override;
  void DoEvent(TEventUI& event) override;
  CControlUI* FocusTarget() override { return this; }
  void DoPaint(IUiRenderer& renderer) override;
  std::uint32_t GetItemHotBkColor() const { return m_itemHotBkColor; }
  int GetItemHeight() const { return m_itemHeight; }

 protected:
  bool LooksEnabled() const override { return IsEnabled() && IsMouseEnabled(); }
  void LayoutChildren(const UiRect&) override {}  // the items are shown by the drop-down only

 private:
  int m_curSel = -1;
  int m_pendingSelect = -1;  // "selected" attribute of an item, applied when the item is added
  int m_itemHeight = 24;
  std::uint32_t m_itemHotBkColor = 0xFFE4EDFBu;
};
