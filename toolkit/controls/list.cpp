#include "toolkit/controls/list.h"

#include <algorithm>

#include "toolkit/core/ui_text.h"
#include "toolkit/paint/paint_manager.h"

// Replaces the button's Activate without calling it, so a caption raises "headerclick" and no
// "click".
void CListHeaderItemUI::Activate(UiPoint pt) {
  if (m_manager != nullptr) {
    TNotifyUI msg;
    msg.sType = L"headerclick";
    msg.pSender = this;
    msg.ptMouse = pt;
    m_manager->SendNotify(msg);
  }
}

static CListUI* OwningList(CControlUI* row) {
  // A row's parent is the body and the body's parent is the list, hence two steps up. The result
  // is nullptr for a row that is detached or placed elsewhere.
  return dynamic_cast<CListUI*>(row->GetParent() != nullptr ? row->GetParent()->GetParent() : nullptr);
}

// The focus goes to the list, so the arrow keys work after a click on a row.
CControlUI* CListTextElementUI::FocusTarget() { return OwningList(this); }

void CListTextElementUI::DoEvent(TEventUI& event) {
  CListUI* list = OwningList(this);
  if (list == nullptr) return;
  switch (event.type) {
    case UiEventType::MouseEnter:
    case UiEventType::MouseLeave:
      m_hot = event.type == UiEventType::MouseEnter;
      Invalidate();
      return;
    case UiEventType::ButtonDown: list->SelectItem(list->GetItemIndex(this)); return;
    case UiEventType::DoubleClick:
      list->SelectItem(list->GetItemIndex(this));
      list->ActivateRow(this, event.ptMouse);
      return;
    case UiEventType::RightClick: list->SelectItem(list->GetItemIndex(this)); break;
    default: break;
  }
  list->DoEvent(event);
}

void CListTextElementUI::PaintRow(IUiRenderer& renderer, CListUI& list, int index, bool selected) {
  const UiRect& pos = GetPos();
  std::uint32_t bk = selected                                                 ? list.m_itemSelectedBkColor
                     : m_hot                                                  ? list.m_itemHotBkColor
                     : (index % 2 == 1 && (list.m_itemAltBkColor >> 24) != 0) ? list.m_itemAltBkColor
                                                                              : list.m_itemBkColor;
  if ((bk >> 24) != 0) renderer.FillRect(pos, bk);
  if ((list.m_lineColor >> 24) != 0)
    renderer.FillRect({pos.left, pos.bottom - 1, pos.right, pos.bottom}, list.m_lineColor);
  CListHeaderUI* header = list.GetHeader();
  if (header == nullptr || list.GetTextCallback() == nullptr) return;
  for (int column = 0; column < header->GetCount(); ++column) {
    const UiRect& cell = header->GetItemAt(column)->GetPos();
    const wchar_t* text = list.GetTextCallback()->GetItemText(this, index, column);
    if (text == nullptr || *text == L'\0') continue;
    UiRect rect{cell.left + 6, pos.top, cell.right - 4, pos.bottom};
    renderer.PushClip(rect);
    renderer.DrawString(rect, text, list.m_itemTextColor, list.m_itemFont, kAlignLeft | kAlignVCenter);
    renderer.PopClip();
  }
}

CListUI::CListUI() {
  m_body = new CVerticalLayoutUI();
  // The base method is named explicitly because the list's own AddAt would treat the body as a row
  // and try to put it into itself.
  CContainerUI::AddAt(m_body, 0);
}

void CListUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
  int number = 0;
  std::uint32_t colour = 0;
  // The height must stay at least 1, since painting divides by it to find the visible rows.
  if (name == L"itemheight" && UiParseInt(value, number)) m_itemHeight = std::max(1, number);
  else if (name == L"itemfont" && UiParseInt(value, number)) m_itemFont = number;
  else if (name == L"itemtextcolor" && UiParseColor(value, colour)) m_itemTextColor = colour;
  else if (name == L"itembkcolor" && UiParseColor(value, colour)) m_itemBkColor = colour;
  else if (name == L"itemaltbkcolor" && UiParseColor(value, colour)) m_itemAltBkColor = colour;
  else if (name == L"itemselectedbkcolor" && UiParseColor(value, colour)) m_itemSelectedBkColor = colour;
  else if (name == L"itemhotbkcolor" && UiParseColor(value, colour)) m_itemHotBkColor = colour;
  else if (name == L"itemlinecolor" && UiParseColor(value, colour)) m_lineColor = colour;
  else CVerticalLayoutUI::SetAttribute(name, value);
}

bool CListUI::AddAt(CControlUI* control, int index) {
  if (auto* header = dynamic_cast<CListHeaderUI*>(control)) {
    // The header sits at child index 0, ahead of the body. The old one is removed through the base
    // class, as the list's own RemoveAt would remove a row, and it is destroyed by that.
    if (m_header != nullptr) CContainerUI::RemoveAt(0);
    m_header = header;
    return CContainerUI::AddAt(header, 0);
  }
  if (control == nullptr) return false;
  control->SetFixedHeight(m_itemHeight);
  bool added = m_body->AddAt(control, index);
  // Inserting at or above the selected row pushes it down by one: with row 2 selected, an insert
  // at 2 makes it row 3. A negative index appends and shifts nothing.
  if (added && index >= 0 && index <= m_curSel) ++m_curSel;
  return added;
}

bool CListUI::RemoveAt(int index) {
  if (!m_body->RemoveAt(index)) return false;
  if (index == m_curSel) m_curSel = -1;
  else if (index < m_curSel) --m_curSel;
  // Scrolls by nothing to limit the offset again now that the content is shorter. With 24 pixel
  // rows in a 240 pixel body, going from 20 rows to 19 lowers the largest offset from 240 to 216.
  ScrollBy(0);
  return true;
}

void CListUI::RemoveAll() {
  m_body->RemoveAll();
  m_curSel = -1;
  m_scroll = 0;
}

int CListUI::GetCount() const { return m_body->GetCount(); }
CControlUI* CListUI::GetItemAt(int index) const { return m_body->GetItemAt(index); }
int CListUI::GetItemIndex(const CControlUI* control) const { return m_body->GetItemIndex(control); }

bool CListUI::SelectItem(int index) {
  if (index < 0 || index >= GetCount()) return false;
  EnsureVisible(index);
  if (index == m_curSel) return true;
  int old = m_curSel;
  m_curSel = index;
  Invalidate();
  if (m_manager != nullptr)
    m_manager->SendNotify(this, L"itemselect", static_cast<WPARAM>(index), static_cast<LPARAM>(old));
  return true;
}

void CListUI::EnsureVisible(int index) {
  UiRect body = BodyRect();
  int top = index * m_itemHeight;
  // Scrolls just far enough. With 24 pixel rows, a 240 pixel body and offset 0, row 12 ends at
  // 312, so the list moves by 72 and that row becomes the last one in view.
  if (top < m_scroll) ScrollBy(top - m_scroll);
  else if (top + m_itemHeight > m_scroll + body.Height()) ScrollBy(top + m_itemHeight - body.Height() - m_scroll);
}

void CListUI::ScrollBy(int pixels) {
  int contentHeight = GetCount() * m_itemHeight;
  // When all rows fit, the largest offset is 0 and the list cannot scroll.
  int maxScroll = std::max(0, contentHeight - BodyRect().Height());
  m_scroll = std::clamp(m_scroll + pixels, 0, maxScroll);
  LayoutRows();
  Invalidate();
}

void CListUI::ActivateRow(CControlUI* row, UiPoint pt) {
  if (m_manager == nullptr) return;
  TNotifyUI msg;
  msg.sType = L"itemactivate";
  // The sender is the row, not the list, unlike "itemselect" and "menu".
  msg.pSender = row;
  msg.ptMouse = pt;
  m_manager->SendNotify(msg);
}

void CListUI::DoEvent(TEventUI& event) {
  switch (event.type) {
    case UiEventType::ScrollWheel: ScrollBy(event.wParam != 0 ? -3 * m_itemHeight : 3 * m_itemHeight); return;
    case UiEventType::RightClick:
      if (m_manager != nullptr) {
        TNotifyUI msg;
        msg.sType = L"menu";
        msg.pSender = this;
        msg.ptMouse = event.ptMouse;
        m_manager->SendNotify(msg);
      }
      return;
    case UiEventType::KeyDown:
      if (event.wParam == VK_UP && m_curSel > 0) SelectItem(m_curSel - 1);
      else if (event.wParam == VK_DOWN) SelectItem(m_curSel + 1);
      else if (event.wParam == VK_HOME) SelectItem(0);
      else if (event.wParam == VK_END) SelectItem(GetCount() - 1);
      else if (event.wParam == VK_RETURN && GetItemAt(m_curSel) != nullptr)
        ActivateRow(GetItemAt(m_curSel), event.ptMouse);
      return;
    default: break;
  }
  CVerticalLayoutUI::DoEvent(event);
}

UiRect CListUI::BodyRect() const { return m_body->GetPos(); }

void CListUI::SetPos(const UiRect& pos) {
  CVerticalLayoutUI::SetPos(pos);
  // The base call may have changed the body's height and placed the rows by its own layout. This
  // limits the offset to the new height and puts the rows back at their scrolled positions.
  ScrollBy(0);
}

void CListUI::LayoutRows() {
  // Rows lie one below the other, shifted by the scroll offset; only those in view are painted.
  UiRect body = BodyRect();
  for (int i = 0; i < GetCount(); ++i) {
    int top = body.top + i * m_itemHeight - m_scroll;
    // The 6 pixels left free at the right are where DoPaint draws the scroll thumb.
    GetItemAt(i)->SetPos({body.left, top, body.right - 6, top + m_itemHeight});
  }
}

CControlUI* CListUI::FindControlAt(UiPoint pt) {
  if (!IsVisible() || !IsMouseEnabled() || !GetPos().Contains(pt)) return nullptr;
  if (m_header != nullptr) {
    if (CControlUI* found = m_header->FindControlAt(pt)) return found;
  }
  UiRect body = BodyRect();
  if (body.Contains(pt) && m_itemHeight > 0) {
    // The row is computed rather than searched for: 30 pixels below the body's top, with offset 48
    // and 24 pixel rows, gives (30 + 48) / 24 = row 3. The strip beside the rows and the space
    // below the last one fall through to the list itself.
    int index = (pt.y - body.top + m_scroll) / m_itemHeight;
    if (CControlUI* row = GetItemAt(index); row != nullptr && row->GetPos().Contains(pt)) return row;
  }
  return this;
}

void CListUI::DoPaint(IUiRenderer& renderer) {
  if (!IsVisible() || GetPos().IsEmpty()) return;
  CControlUI::DoPaint(renderer);
  if (m_header != nullptr) m_header->DoPaint(renderer);
  UiRect body = BodyRect();
  renderer.PushClip(body);
  // Limits painting to the rows that touch the body. Offset 50, 24 pixel rows and a 240 pixel body
  // give rows 2 to 12; the clip cuts the partly visible ones. In an empty list last is -1 and the
  // loop does not run.
  int first = std::max(0, m_scroll / m_itemHeight);
  int last = std::min(GetCount() - 1, (m_scroll + body.Height()) / m_itemHeight);
  for (int i = first; i <= last; ++i) {
    if (auto* row = dynamic_cast<CListTextElementUI*>(GetItemAt(i))) row->PaintRow(renderer, *this, i, i == m_curSel);
    else GetItemAt(i)->DoPaint(renderer);
  }
  // A thin scroll thumb when the rows do not fit.
  int contentHeight = GetCount() * m_itemHeight;
  if (contentHeight > body.Height() && body.Height() > 0) {
    // The thumb takes the share of the body that the body takes of the content: 240 of 480 pixels
    // gives a thumb of 120. At the largest offset, 240, it starts 120 down and so ends at the
    // body's bottom. It never gets shorter than 16.
    int thumb = std::max(16, body.Height() * body.Height() / contentHeight);
    int top = body.top + (body.Height() - thumb) * m_scroll / std::max(1, contentHeight - body.Height());
    renderer.FillRect({body.right - 5, top, body.right - 1, top + thumb}, 0xFFB8C2D0u);
  }
  renderer.PopClip();
}
