/*
 * Keeps an ordered list of child controls that it owns, and passes layout, hit-testing, name
 * search, painting and the paint manager down to them. Setting a position lays out the children
 * inside the inset, through a virtual method that derived containers replace. Changes to the
 * children or the spacing request a new layout through NeedParentUpdate. Before a child is
 * destroyed, the manager is told about it.
 */
#include "toolkit/core/container.h"

#include "toolkit/core/ui_text.h"
#include "toolkit/paint/paint_manager.h"

bool CContainerUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CContainerUI::AddAt(CControlUI* control, int index) {
  if (control == nullptr) return false;
  // An index out of range appends: with three items, both -1 and 7 become 3.
  if (index < 0 || index > static_cast<int>(m_items.size())) index = static_cast<int>(m_items.size());
  // The container owns the control from here on and deletes it on removal, so the caller must not.
  m_items.insert(m_items.begin() + index, std::unique_ptr<CControlUI>(control));
  control->SetManager(m_manager, this);
  NeedParentUpdate();
  return true;
}

bool CContainerUI::Remove(CControlUI* control) {
  int index = GetItemIndex(control);
  return index >= 0 && RemoveAt(index);
}

bool CContainerUI::RemoveAt(int index) {
  if (index < 0 || index >= static_cast<int>(m_items.size())) return false;
  // The manager must hear of the control while it still exists; the erase on the next line
  // destroys it.
  Release(m_items[static_cast<size_t>(index)].get());
  m_items.erase(m_items.begin() + index);
  NeedParentUpdate();
  return true;
}

void CContainerUI::RemoveAll() {
  for (auto& item : m_items) Release(item.get());
  m_items.clear();
  NeedParentUpdate();
}

CControlUI* CContainerUI::GetItemAt(int index) const {
  // Callers may pass -1 for "no selection" and get nullptr back.
  if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
  return m_items[static_cast<size_t>(index)].get();
}

int CContainerUI::GetItemIndex(const CControlUI* control) const {
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].get() == control) return static_cast<int>(i);
  }
  return -1;
}

void CContainerUI::SetInset(const UiRect& inset) {
  m_inset = inset;
  NeedParentUpdate();
}

void CContainerUI::SetChildPadding(int padding) {
  m_childPadding = padding;
  NeedParentUpdate();
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
  CControlUI::SetManager(manager, parent);
  // Hands the manager down the whole subtree, so a tree can be built without one and attached to a
  // window later.
  for (auto& item : m_items) item->SetManager(manager, this);
}

void CContainerUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
  UiRect rect;
  int number = 0;
  if (name == L"inset" && UiParseRect(value, rect)) SetInset(rect);
  else if (name == L"childpadding" && UiParseInt(value, number)) SetChildPadding(number);
  else CControlUI::SetAttribute(name, value);
}

void CContainerUI::SetPos(const UiRect& pos) {
  CControlUI::SetPos(pos);
  LayoutChildren(pos.Deflated(m_inset));
}

void CContainerUI::LayoutChildren(const UiRect& area) {
  for (auto& item : m_items) {
    if (!item->IsVisible()) continue;
    // In this basic layout the visible children share the same area and lie on top of each other,
    // each reduced by its own padding.
    item->SetPos(area.Deflated(item->GetPadding()));
  }
}

void CContainerUI::LayoutAlongAxis(const UiRect& area, bool vertical) {
  // First pass: what the fixed children and the gaps take; the rest is shared evenly.
  int available = vertical ? area.Height() : area.Width();
  // A child with a fixed length of 0 or less along the axis counts as stretching.
  int stretching = 0;
  int visible = 0;
  for (auto& item : m_items) {
    if (!item->IsVisible()) continue;
    ++visible;
    const UiRect& pad = item->GetPadding();
    int fixed = vertical ? item->GetFixedHeight() : item->GetFixedWidth();
    available -= vertical ? pad.top + pad.bottom : pad.left + pad.right;
    if (fixed > 0) available -= fixed;
    else ++stretching;
  }
  // Gaps lie only between visible children, so three of them have two gaps.
  if (visible > 1) available -= m_childPadding * (visible - 1);
  // When room runs out, stretching children get length 0, while fixed ones keep their size and may
  // reach past the area.
  if (available < 0) available = 0;

  int cursor = vertical ? area.top : area.left;
  int shared = 0;
  for (auto& item : m_items) {
    if (!item->IsVisible()) continue;
    const UiRect& pad = item->GetPadding();
    int fixed = vertical ? item->GetFixedHeight() : item->GetFixedWidth();
    int length = fixed;
    if (fixed <= 0) {
      // The last stretching child takes the rounding remainder.
      ++shared;
      // With 100 pixels for three stretching children the lengths are 33, 33 and 34. The divisor
      // is at least 1 here, because this child was counted in the first pass.
      length = shared == stretching ? available - (available / stretching) * (stretching - 1) : available / stretching;
    }
    UiRect pos;
    if (vertical) {
      cursor += pad.top;
      int width = item->GetFixedWidth();
      // Across the axis, a fixed size is used as it is and starts at the near edge; otherwise the
      // child fills the area between its paddings.
      pos = {area.left + pad.left, cursor, width > 0 ? area.left + pad.left + width : area.right - pad.right,
             cursor + length};
      cursor += length + pad.bottom + m_childPadding;
    } else {
      cursor += pad.left;
      int height = item->GetFixedHeight();
      pos = {cursor, area.top + pad.top, cursor + length,
             height > 0 ? area.top + pad.top + height : area.bottom - pad.bottom};
      cursor += length + pad.right + m_childPadding;
    }
    item->SetPos(pos);
  }
}

CControlUI* CContainerUI::FindControlAt(UiPoint pt) {
  // A container that ignores the mouse hides its whole subtree: a busy list takes no clicks on its rows.
  if (!IsVisible() || !IsMouseEnabled() || !GetPos().Contains(pt)) return nullptr;
  // Goes backwards because later children are painted over earlier ones, so the topmost control
  // under the point is found first.
  for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
    if (CControlUI* found = (*it)->FindControlAt(pt)) return found;
  }
  return this;
}

CControlUI* CContainerUI::FindControlByName(std::wstring_view name) {
  // The container itself comes first, then the children in order and in depth, so with duplicate
  // names the first match wins.
  if (CControlUI* self = CControlUI::FindControlByName(name)) return self;
  for (auto& item : m_items) {
    if (CControlUI* found = item->FindControlByName(name)) return found;
  }
  return nullptr;
}

void CContainerUI::DoPaint(IUiRenderer& renderer) {
  if (!IsVisible() || GetPos().IsEmpty()) return;
  CControlUI::DoPaint(renderer);
  // The clip keeps children that reach past the container from painting outside it.
  renderer.PushClip(GetPos());
  for (auto& item : m_items) item->DoPaint(renderer);
  renderer.PopClip();
}

void CContainerUI::Release(CControlUI* control) {
  if (m_manager != nullptr) m_manager->ReapObjects(control);
}
