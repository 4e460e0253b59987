/*
 * Implements the closed combo and the items it holds as children. The combo keeps the selection as
 * an index, which the add and remove methods shift so that it follows its item, and SelectItem is
 * the path that notifies a change. A click hands the combo to the paint manager to open the list,
 * while the arrow keys move the selection directly. Items track their own hover and press and
 * report clicks through the manager.
 */
#include "toolkit/controls/combo.h"

#include "toolkit/core/ui_text.h"
#include "toolkit/paint/paint_manager.h"

void CListLabelElementUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
  std::uint32_t colour = 0;
  if (name == L"hotbkcolor" && UiParseColor(value, colour)) m_hotBkColor = colour;
  else CControlUI::SetAttribute(name, value);
}

void CListLabelElementUI::DoEvent(TEventUI& event) {
  switch (event.type) {
    case UiEventType::MouseEnter:
    case UiEventType::MouseLeave:
      m_hot = event.type == UiEventType::MouseEnter;
      Invalidate();
      return;
    case UiEventType::ButtonDown: m_pushed = IsEnabled(); return;
    case UiEventType::ButtonUp:
      // A click counts only if the press began on this item and the release is still inside it.
      if (m_pushed && IsEnabled() && GetPos().Contains(event.ptMouse) && m_manager != nullptr) {
        m_manager->SendNotify(this, L"itemselect");
        m_manager->SendNotify(this, L"itemclick");
      }
      m_pushed = false;
      return;
    default: CControlUI::DoEvent(event);
  }
}

void CListLabelElementUI::PaintBackground(IUiRenderer& renderer) {
  if (m_hot && (m_hotBkColor >> 24) != 0) renderer.FillRect(GetPos(), m_hotBkColor);
  else CControlUI::PaintBackground(renderer);
}

// "selectedid" is only stored here, since the items may not exist yet; AddAt applies it.
void CComboUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
  int number = 0;
  std::uint32_t colour = 0;
  if (name == L"itemheight" && UiParseInt(value, number)) m_itemHeight = number;
  else if (name == L"itemhotbkcolor" && UiParseColor(value, colour)) m_itemHotBkColor = colour;
  else if (name == L"selectedid" && UiParseInt(value, number)) m_pendingSelect = number;
  else CContainerUI::SetAttribute(name, value);
}

bool CComboUI::SelectItem(int index) {
  if (index < 0 || index >= GetCount()) return false;
  // Choosing the current item again succeeds without a notification.
  if (index == m_curSel) return true;
  int old = m_curSel;
  // Updated before notifying, so a handler that asks for GetCurSel gets the new index.
  m_curSel = index;
  Invalidate();
  if (m_manager != nullptr) {
    m_manager->SendNotify(this, L"itemselect", static_cast<WPARAM>(index), static_cast<LPARAM>(old));
  }
  return true;
}

bool CComboUI::AddAt(CControlUI* control, int index) {
  if (index >= 0 && index <= m_curSel) ++m_curSel;  // the selected item keeps its selection
  if (!CContainerUI::AddAt(control, index)) return false;
  // With "selectedid" 2 the selection is made when the third item arrives. The index is set
  // directly, so no "itemselect" is sent, and clearing the pending value makes this happen once.
  if (m_pendingSelect >= 0 && m_pendingSelect < GetCount()) {
    m_curSel = m_pendingSelect;
    m_pendingSelect = -1;
  }
  return true;
}

bool CComboUI::RemoveAt(int index) {
  if (!CContainerUI::RemoveAt(index)) return false;
  // With item 3 selected, removing item 1 moves the index to 2, while removing item 3 leaves
  // nothing selected. Neither case notifies.
  if (index == m_curSel) m_curSel = -1;
  else if (index < m_curSel) --m_curSel;
  return true;
}

void CComboUI::RemoveAll() {
  CContainerUI::RemoveAll();
  // A "selectedid" still waiting is kept and applies to the items added next.
  m_curSel = -1;
}

std::wstring CComboUI::GetText() const {
  // With no selection the index is -1, so this relies on GetItemAt returning null for it.
  if (CControlUI* item = GetItemAt(m_curSel)) return item->GetText();
  return m_text;
}

// Bypasses the container's search through children, so the combo itself answers for its whole
// area.
CControlUI* CComboUI::FindControlAt(UiPoint pt) { return CControlUI::FindControlAt(pt); }

void CComboUI::DoEvent(TEventUI& event) {
  if (event.type == UiEventType::ButtonDown) {
    if (IsEnabled() && m_manager != nullptr && GetCount() > 0) m_manager->OpenComboDropDown(this);
    // The press is consumed even when the combo is disabled or empty and no list opens.
    return;
  }
  if (event.type == UiEventType::KeyDown && IsEnabled()) {
    if (event.wParam == VK_UP) {
      // At the first item this asks for -1, which SelectItem refuses, so the selection stops there
      // instead of wrapping. Down stops at the last item in the same way, and with nothing
      // selected it picks item 0.
      SelectItem(m_curSel - 1);
      return;
    }
    if (event.wParam == VK_DOWN) {
      SelectItem(m_curSel + 1);
      return;
    }
  }
  CContainerUI::DoEvent(event);
}

void CComboUI::DoPaint(IUiRenderer& renderer) {
  if (!IsVisible() || GetPos().IsEmpty()) return;
  // Calls the plain control's painting, not the container's, so the items are not drawn inside the
  // closed combo.
  CControlUI::DoPaint(renderer);
  // The drop-down arrow: a small triangle drawn from shrinking bars.
  const UiRect& pos = GetPos();
  int cx = pos.right - 12;
  int cy = pos.top + pos.Height() / 2 - 2;
  std::uint32_t colour = LooksEnabled() ? 0xFF555555u : m_disabledTextColor;
  // Each row loses a pixel on both sides, giving widths of 9, 7, 5 and 3. The arrow stays within
  // the 22 pixels of right text padding.
  for (int row = 0; row < 4; ++row) renderer.FillRect({cx - 4 + row, cy + row, cx + 5 - row, cy + row + 1}, colour);
}
