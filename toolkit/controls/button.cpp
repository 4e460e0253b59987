/*
 * Turns mouse and key events into button notifications and draws the button states. DoEvent tracks
 * m_hot and m_pushed, and a completed click ends in the virtual Activate, which sends "click"
 * through the paint manager. An option overrides Activate to change its selection first and then
 * runs the button's version, so a click handler already sees the new state. Without a manager
 * nothing is notified.
 */
#include "toolkit/controls/button.h"

#include "toolkit/core/container.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/paint/paint_manager.h"

// A colour that does not parse falls through to the base class under the same name and leaves the
// current colour as it was.
void CButtonUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
  std::uint32_t colour = 0;
  if (name == L"hotbkcolor" && UiParseColor(value, colour)) m_hotBkColor = colour;
  else if (name == L"pushedbkcolor" && UiParseColor(value, colour)) m_pushedBkColor = colour;
  else CControlUI::SetAttribute(name, value);
}

void CButtonUI::SetEnabled(bool enabled) {
  // Dropping the press here keeps a button that is disabled and enabled again mid-press from
  // clicking on the release.
  if (!enabled) m_hot = m_pushed = false;
  CControlUI::SetEnabled(enabled);
}

void CButtonUI::DoEvent(TEventUI& event) {
  switch (event.type) {
    case UiEventType::MouseEnter:
      m_hot = true;
      Invalidate();
      return;
    case UiEventType::MouseLeave:
      // m_pushed stays set, so dragging off the button and back before releasing still clicks.
      m_hot = false;
      Invalidate();
      return;
    case UiEventType::ButtonDown:
    case UiEventType::DoubleClick:  // the second press of a quick double click is a press too
      if (IsEnabled()) {
        m_pushed = true;
        Invalidate();
      }
      return;
    case UiEventType::ButtonUp: {
      // The press is cleared before Activate runs, so click handlers find the button already
      // released. Releasing outside the rectangle cancels the click.
      bool wasPushed = m_pushed;
      m_pushed = false;
      Invalidate();
      if (wasPushed && IsEnabled() && GetPos().Contains(event.ptMouse)) Activate(event.ptMouse);
      return;
    }
    case UiEventType::KeyDown:
      if (event.wParam == VK_RETURN && IsEnabled()) {
        Activate(event.ptMouse);
        return;
      }
      break;
    default: break;
  }
  CControlUI::DoEvent(event);
}

void CButtonUI::Click() {
  if (!IsVisible() || !LooksEnabled()) return;
  const UiRect& pos = GetPos();
  // A key has no mouse position, so the centre stands in: {10, 20, 110, 50} gives {60, 35}.
  Activate({(pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2});
}

void CButtonUI::Activate(UiPoint pt) {
  if (m_manager == nullptr) return;
  TNotifyUI msg;
  msg.sType = L"click";
  msg.pSender = this;
  msg.ptMouse = pt;
  m_manager->SendNotify(msg);
}

void CButtonUI::PaintBackground(IUiRenderer& renderer) {
  std::uint32_t colour = m_bkColor;
  if (!LooksEnabled()) return CControlUI::PaintBackground(renderer);
  // A colour with zero alpha counts as not set, so a pressed button without a pushed colour falls
  // back to the hot colour and then to the normal one.
  if (m_pushed && (m_pushedBkColor >> 24) != 0) colour = m_pushedBkColor;
  else if (m_hot && (m_hotBkColor >> 24) != 0) colour = m_hotBkColor;
  if ((colour >> 24) != 0) renderer.FillRect(GetPos(), colour);
}

void COptionUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
  bool flag = false;
  std::uint32_t colour = 0;
  if (name == L"group") m_group = value;
  else if (name == L"selected" && UiParseBool(value, flag)) Selected(flag);
  else if (name == L"markcolor" && UiParseColor(value, colour)) m_markColor = colour;
  else CButtonUI::SetAttribute(name, value);
}

void COptionUI::Selected(bool selected) {
  // Without this early return, repeated calls would notify again though nothing changed.
  if (m_selected == selected) return;
  m_selected = selected;
  if (m_selected && !m_group.empty() && m_manager != nullptr && m_manager->GetRoot() != nullptr) {
    // Runs after m_selected is set and before this option notifies. When B replaces A, A's
    // "selectchanged" comes first, and by then B already reads as selected.
    DeselectGroupSiblings(m_manager->GetRoot());
  }
  Invalidate();
  if (m_manager != nullptr) m_manager->SendNotify(this, L"selectchanged");
}

// Walks the whole tree from the given node, so options with the same group name exclude each other
// even in different containers.
void COptionUI::DeselectGroupSiblings(CControlUI* node) {
  if (auto* option = dynamic_cast<COptionUI*>(node);
      option != nullptr && option != this && option->m_group == m_group) {
    option->Selected(false);
  }
  if (CContainerUI* container = node->AsContainer()) {
    for (int i = 0; i < container->GetCount(); ++i) DeselectGroupSiblings(container->GetItemAt(i));
  }
}

// Clicking an option already chosen in its group sends only "click", as its selection does not
// change.
void COptionUI::Activate(UiPoint pt) {
  // In a group a click only selects; alone it toggles.
  Selected(m_group.empty() ? !m_selected : true);
  CButtonUI::Activate(pt);
}

void COptionUI::PaintText(IUiRenderer& renderer) {
  // The mark at the left, then the caption. Options of a group are one choice
  // among several and get a round mark; a lone option is a square check box.
  const UiRect& pos = GetPos();
  int box = 12;
  // Centres the mark vertically: a height of 30 starting at 0 puts it from 9 to 21.
  int top = pos.top + (pos.Height() - box) / 2;
  UiRect mark{pos.left + m_textPadding.left, top, pos.left + m_textPadding.left + box, top + box};
  std::uint32_t edge = LooksEnabled() ? m_markColor : m_disabledTextColor;
  if (m_group.empty()) {
    renderer.FillRect(mark, 0xFFFFFFFFu);
    renderer.DrawBorder(mark, edge, 1);
    if (m_selected) renderer.FillRect(mark.Deflated({3, 3, 3, 3}), edge);
  } else {
    renderer.FillEllipse(mark, edge);
    // A white disc one pixel smaller on top of the coloured one leaves a thin ring.
    renderer.FillEllipse(mark.Deflated({1, 1, 1, 1}), 0xFFFFFFFFu);
    if (m_selected) renderer.FillEllipse(mark.Deflated({3, 3, 3, 3}), edge);
  }
  UiRect textRect = pos.Deflated(m_textPadding);
  // The caption starts 6 pixels after the mark, replacing the left edge set by the padding, which
  // has already moved the mark.
  textRect.left = mark.right + 6;
  renderer.DrawString(textRect, GetText(), CurrentTextColor(), m_font, m_textAlign);
}
