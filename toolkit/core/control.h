#pragma once
// CControlUI: the base of every control in a window's control tree. A control
// has a name, a text, colours, a font, a border, a position laid out by its
// parent, and enabled, visible and mouse-enabled states.

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/core/ui_event.h"
#include "toolkit/core/ui_geometry.h"
#include "toolkit/core/ui_render.h"

class CPaintManagerUI;
class CContainerUI;

class CControlUI {
 public:
  CControlUI() = default;
  virtual ~CControlUI() = default;
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  // The class name of the control, e.g. "ButtonUI"; the caption drag checks it.
  virtual std::wstring_view GetClass() const { return L"ControlUI"; }
  virtual CContainerUI* AsContainer() { return nullptr; }

  const std::wstring& GetName() const { return m_name; }
  void SetName(std::wstring_view name) { m_name = name; }
  virtual std::wstring GetText() const { return m_text; }
  virtual void SetText(std::wstring_view text);
  const std::wstring& GetUserData() const { return m_userData; }
  void SetUserData(std::wstring_view data) { m_userData = data; }

  bool IsEnabled() const { return m_enabled; }
  virtual void SetEnabled(bool enabled);
  bool IsVisible() const { return m_visible; }
  void SetVisible(bool visible);
  bool IsMouseEnabled() const { return m_mouseEnabled; }
  void SetMouseEnabled(bool enabled);
  // The control that takes the keyboard focus when this one is pressed; nullptr keeps the focus where it is.
  virtual CControlUI* FocusTarget() { return nullptr; }
  void SetFocus();

  // Layout: a fixed size of 0 stretches; padding is the outer margin inside the parent.
  int GetFixedWidth() const { return m_fixedWidth; }
  void SetFixedWidth(int cx);
  int GetFixedHeight() const { return m_fixedHeight; }
  void SetFixedHeight(int cy);
  const UiRect& GetPadding() const { return m_padding; }
  void SetPadding(const UiRect& padding);
  const UiRect& GetPos() const { return m_pos; }
  virtual void SetPos(const UiRect& pos);

  std::uint32_t GetBkColor() const { return m_bkColor; }
  void SetBkColor(std::uint32_t argb);
  std::uint32_t GetTextColor() const { return m_textColor; }
  void SetTextColor(std::uint32_t argb);
  void SetBorderColor(std::uint32_t argb);
  void SetBorderSize(int width);
  int GetFont() const { return m_font; }
  void SetFont(int index);

  CPaintManagerUI* GetManager() const { return m_manager; }
  CControlUI* GetParent() const { return m_parent; }
  // Called when the control joins or leaves a tree; containers pass it on.
  virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent);

  // Sets one layout attribute by name; unknown names are ignored.
  virtual void SetAttribute(std::wstring_view name, std::wstring_view value);

  // The deepest visible, mouse-enabled control under the point, or nullptr.
  virtual CControlUI* FindControlAt(UiPoint pt);
  // This control or the first one below it with that name (ignoring case).
  virtual CControlUI* FindControlByName(std::wstring_view name);

  virtual void DoEvent(TEventUI& event);
  virtual void DoPaint(IUiRenderer& renderer);
  void Invalidate();

 protected:
  virtual void PaintBackground(IUiRenderer& renderer);
  virtual void PaintText(IUiRenderer& renderer);
  void PaintBorder(IUiRenderer& renderer);
  // Whether the control is drawn as usable. A control the user works with also
  // looks disabled while it ignores the mouse: that is how a busy window stops input.
  virtual bool LooksEnabled() const { return m_enabled; }
  // The layout changed: ask the manager to lay the tree out again.
  void NeedParentUpdate();
  std::uint32_t CurrentTextColor() const;

  std::wstring m_name;
  std::wstring m_text;
  std::wstring m_userData;
  CPaintManagerUI* m_manager = nullptr;
  CControlUI* m_parent = nullptr;
  UiRect m_pos;
  UiRect m_padding;
  UiRect m_textPadding;
  int m_fixedWidth = 0;
  int m_fixedHeight = 0;
  std::uint32_t m_bkColor = 0;  // alpha 0: transparent
  std::uint32_t m_textColor = 0xFF000000u;
  std::uint32_t m_disabledTextColor = 0xFF9A9A9Au;
  std::uint32_t m_disabledBkColor = 0;  // alpha 0: the normal background
  std::uint32_t m_borderColor = 0;
  int m_borderSize = 0;
  int m_font = -1;
  unsigned m_textAlign = kAlignLeft | kAlignVCenter;
  bool m_enabled = true;
  bool m_visible = true;
  bool m_mouseEnabled = true;
};
