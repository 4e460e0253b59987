/*
 * Setters store a value and then ask the manager for a repaint, or for a new layout where the
 * value affects size or place. Drawing runs from background to text to border, each step skipping
 * itself when it has nothing visible to draw. Input that a control does not handle climbs the
 * parent chain. The manager and parent pointers are null until SetManager is called, and requests
 * to the manager do nothing until then, so a control can be fully configured before it joins a
 * tree.
 */
#include "toolkit/core/control.h"

#include "toolkit/core/ui_text.h"
#include "toolkit/paint/paint_manager.h"

void CControlUI::SetText(std::wstring_view text) {
  if (m_text == text) return;
  m_text = text;
  Invalidate();
}

void CControlUI::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  Invalidate();
}

// Visibility counts as a layout change, so this requests a new layout instead of a plain repaint.
void CControlUI::SetVisible(bool visible) {
  if (m_visible == visible) return;
  m_visible = visible;
  NeedParentUpdate();
}

void CControlUI::SetMouseEnabled(bool enabled) {
  m_mouseEnabled = enabled;
  Invalidate();
}

void CControlUI::SetFocus() {
  if (m_manager != nullptr) m_manager->SetFocus(this);
}

// Negative widths become 0, and 0 means stretch: a width of -5 therefore makes the control share
// the free space.
void CControlUI::SetFixedWidth(int cx) {
  m_fixedWidth = cx < 0 ? 0 : cx;
  NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
  m_fixedHeight = cy < 0 ? 0 : cy;
  NeedParentUpdate();
}

void CControlUI::SetPadding(const UiRect& padding) {
  m_padding = padding;
  NeedParentUpdate();
}

// Stores the rectangle without requesting a layout or repaint; a layout pass sets positions itself
// and must not trigger another pass from here.
void CControlUI::SetPos(const UiRect& pos) { m_pos = pos; }

void CControlUI::SetBkColor(std::uint32_t argb) {
  m_bkColor = argb;
  Invalidate();
}

void CControlUI::SetTextColor(std::uint32_t argb) {
  m_textColor = argb;
  Invalidate();
}

void CControlUI::SetBorderColor(std::uint32_t argb) {
  m_borderColor = argb;
  Invalidate();
}

void CControlUI::SetBorderSize(int width) {
  m_borderSize = width < 0 ? 0 : width;
  Invalidate();
}

void CControlUI::SetFont(int index) {
  m_font = index;
  Invalidate();
}

// Both pointers are borrowed, not owned.
void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
  m_manager = manager;
  m_parent = parent;
}

// A value that fails to parse makes its branch false, and no later name matches, so the attribute
// is dropped and the old setting stays. Attribute names are compared with case, unlike the words
// true and false in their values.
void CControlUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
  bool flag = false;
  int number = 0;
  std::uint32_t colour = 0;
  UiRect rect;
  if (name == L"name") SetName(value);
  else if (name == L"text") SetText(value);
  else if (name == L"userdata") SetUserData(value);
  else if (name == L"width" && UiParseInt(value, number)) SetFixedWidth(number);
  else if (name == L"height" && UiParseInt(value, number)) SetFixedHeight(number);
  else if (name == L"padding" && UiParseRect(value, rect)) SetPadding(rect);
  else if (name == L"textpadding" && UiParseRect(value, rect)) m_textPadding = rect;
  else if (name == L"bkcolor" && UiParseColor(value, colour)) SetBkColor(colour);
  else if (name == L"textcolor" && UiParseColor(value, colour)) SetTextColor(colour);
  else if (name == L"disabledtextcolor" && UiParseColor(value, colour)) m_disabledTextColor = colour;
  else if (name == L"disabledbkcolor" && UiParseColor(value, colour)) m_disabledBkColor = colour;
  else if (name == L"bordercolor" && UiParseColor(value, colour)) SetBorderColor(colour);
  else if (name == L"bordersize" && UiParseInt(value, number)) SetBorderSize(number);
  else if (name == L"font" && UiParseInt(value, number)) SetFont(number);
  else if (name == L"enabled" && UiParseBool(value, flag)) SetEnabled(flag);
  else if (name == L"visible" && UiParseBool(value, flag)) SetVisible(flag);
  else if (name == L"mouse" && UiParseBool(value, flag)) SetMouseEnabled(flag);
  else if (name == L"align") {
    // Keeps the vertical and word-break bits and drops the horizontal ones. With right, centred
    // vertically and wrapping (2 + 4 + 16 = 22), "center" keeps 20 and gives 21. An unknown word
    // changes nothing.
    unsigned vertical = m_textAlign & (kAlignVCenter | kAlignBottom | kAlignWordBreak);
    if (value == L"center") m_textAlign = kAlignCenter | vertical;
    else if (value == L"right") m_textAlign = kAlignRight | vertical;
    else if (value == L"left") m_textAlign = kAlignLeft | vertical;
  } else if (name == L"valign") {
    // The mirror case: centred both ways is 5, and "bottom" keeps 1 and gives 9.
    unsigned horizontal = m_textAlign & (kAlignCenter | kAlignRight | kAlignWordBreak);
    if (value == L"top") m_textAlign = kAlignTop | horizontal;
    else if (value == L"bottom") m_textAlign = kAlignBottom | horizontal;
    else if (value == L"center") m_textAlign = kAlignVCenter | horizontal;
  } else if (name == L"wordbreak" && UiParseBool(value, flag)) {
    m_textAlign = flag ? (m_textAlign | kAlignWordBreak) : (m_textAlign & ~static_cast<unsigned>(kAlignWordBreak));
  }
}

// A disabled control is still found, because only visibility, the mouse flag and the rectangle are
// tested.
CControlUI* CControlUI::FindControlAt(UiPoint pt) {
  if (!m_visible || !m_mouseEnabled || !m_pos.Contains(pt)) return nullptr;
  return this;
}

CControlUI* CControlUI::FindControlByName(std::wstring_view name) {
  return UiEqualsNoCase(m_name, name) ? this : nullptr;
}

// The same event object travels upwards until an override handles it; at a control without a
// parent it is dropped.
void CControlUI::DoEvent(TEventUI& event) {
  // Plain controls hand unhandled input to their parent, so a row label's click reaches its list.
  if (m_parent != nullptr) m_parent->DoEvent(event);
}

// The border comes last so that neither the fill nor the text can cover it.
void CControlUI::DoPaint(IUiRenderer& renderer) {
  if (!m_visible || m_pos.IsEmpty()) return;
  PaintBackground(renderer);
  PaintText(renderer);
  PaintBorder(renderer);
}

void CControlUI::Invalidate() {
  if (m_manager != nullptr) m_manager->Invalidate();
}

void CControlUI::PaintBackground(IUiRenderer& renderer) {
  // The top byte is alpha. The disabled colour is used only when the control looks disabled and
  // that colour is not transparent; otherwise the normal background applies.
  std::uint32_t colour = !LooksEnabled() && (m_disabledBkColor >> 24) != 0 ? m_disabledBkColor : m_bkColor;
  if ((colour >> 24) != 0) renderer.FillRect(m_pos, colour);
}

void CControlUI::PaintText(IUiRenderer& renderer) {
  // GetText is virtual, so a derived control can supply text that differs from m_text.
  std::wstring text = GetText();
  if (!text.empty()) renderer.DrawString(m_pos.Deflated(m_textPadding), text, CurrentTextColor(), m_font, m_textAlign);
}

void CControlUI::PaintBorder(IUiRenderer& renderer) {
  if (m_borderSize > 0 && (m_borderColor >> 24) != 0) renderer.DrawBorder(m_pos, m_borderColor, m_borderSize);
}

void CControlUI::NeedParentUpdate() {
  if (m_manager != nullptr) m_manager->NeedUpdate();
}

std::uint32_t CControlUI::CurrentTextColor() const { return LooksEnabled() ? m_textColor : m_disabledTextColor; }
