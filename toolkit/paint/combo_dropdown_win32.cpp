/*
 * Shows the items of a combo as buttons in a pop-up window of its own. UiOpenComboDropDown works
 * out size and place, creates the window and gives it the focus; WM_CREATE then makes the window
 * fill its own paint manager from the combo. A click comes back through that manager as a
 * notification and becomes a selection in the combo. Losing the focus or pressing Escape closes
 * the list. The window object deletes itself on its final message, after telling the owning
 * manager, and until then it refers to that manager and combo, which must outlive it.
 */
#include <algorithm>
#include <string>

#include "toolkit/controls/button.h"
#include "toolkit/controls/combo.h"
#include "toolkit/core/container.h"
#include "toolkit/paint/gdi_renderer.h"
#include "toolkit/paint/native_parts_win32.h"
#include "toolkit/paint/paint_manager.h"
#include "toolkit/window/window_wnd.h"

namespace {

constexpr int kMaxVisibleItems = 12;
constexpr int kItemTextMargins = 6 + 6;  // the items' text padding
constexpr int kListBorders = 2;

// As wide as the combo, or as its longest item when that is wider: an item's
// text is not cut short where the user chooses it.
int DropDownWidth(const CPaintManagerUI& manager, CComboUI& combo) {
  // Starting from the combo's width makes it the minimum. With a combo 120 wide and a longest text
  // of 150, the result is 150 + 12 + 2 = 164.
  int width = combo.GetPos().Width();
  HDC screen = GetDC(nullptr);
  HFONT font = UiCreateLayoutFont(manager, combo.GetFont());
  HGDIOBJ old = SelectObject(screen, font);
  for (int i = 0; i < combo.GetCount(); ++i) {
    std::wstring text = combo.GetItemAt(i)->GetText();
    SIZE extent{};
    if (GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent)) {
      width = std::max(width, static_cast<int>(extent.cx) + kItemTextMargins + kListBorders);
    }
  }
  // The old font goes back first, because a GDI font must not be deleted while a device context
  // still has it selected.
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  return width;
}

// The pop-up list of a combo: one button per item; a click selects and closes.
class ComboDropDownWnd : public CWindowWnd, public INotifyUI {
 public:
  ComboDropDownWnd(CPaintManagerUI& owner, CComboUI& combo) : m_owner(owner), m_combo(combo) {}

 protected:
  const wchar_t* QueryClassName() const override { return L"ComboDropDownUI"; }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_CREATE: BuildItems(); return 0;
      case WM_KILLFOCUS:
        // wParam is the window that gets the focus. It is null when the focus leaves for another
        // program, and that closes the list too.
        if (reinterpret_cast<HWND>(wParam) != m_hWnd) Close();
        return 0;
      case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) Close();
        return 0;
      default: {
        LRESULT result = 0;
        if (m_pm.MessageHandler(message, wParam, lParam, result)) return result;
        return CWindowWnd::HandleMessage(message, wParam, lParam);
      }
    }
  }

  void OnFinalMessage(HWND window) override {
    m_owner.DropDownClosed(window);
    delete this;
  }

  // The button's position in the column is the combo index, because BuildItems adds one button per
  // item in the same order. Anything but a click is ignored, including the queued "windowinit".
  void HandleNotify(TNotifyUI& msg) override {
    if (msg.sType != L"click" || m_pm.GetRoot() == nullptr) return;
    int index = m_pm.GetRoot()->AsContainer()->GetItemIndex(msg.pSender);
    Close();
    m_combo.SelectItem(index);
  }

 private:
  void BuildItems() {
    m_pm.Init(m_hWnd);
    // Init has emptied the font list, so copying in order gives each font the index it has in the
    // owner, and the combo's font index works here unchanged. The owner's default is then added
    // once more as the default: three fonts get 0 to 2 and the default 3.
    for (int i = 0; i < m_owner.GetFontCount(); ++i) m_pm.AddFont(m_owner.GetFontInfo(i), false);
    if (m_owner.GetFontCount() > 0) m_pm.AddFont(m_owner.GetFontInfo(-1), true);
    auto* column = new CVerticalLayoutUI();
    column->SetBkColor(0xFFFFFFFFu);
    column->SetBorderColor(0xFF9AA8BCu);
    column->SetBorderSize(1);
    column->SetInset({1, 1, 1, 1});
    for (int i = 0; i < m_combo.GetCount(); ++i) {
      auto* item = new CButtonUI();
      item->SetText(m_combo.GetItemAt(i)->GetText());
      item->SetFixedHeight(m_combo.GetItemHeight());
      item->SetAttribute(L"align", L"left");
      item->SetAttribute(L"textpadding", L"6,0,6,0");
      item->SetHotBkColor(m_combo.GetItemHotBkColor());
      item->SetFont(m_combo.GetFont());
      if (i == m_combo.GetCurSel()) item->SetBkColor(0xFFCFE0FAu);
      column->Add(item);
    }
    m_pm.AttachDialog(column);
    m_pm.AddNotifier(this);
  }

  CPaintManagerUI m_pm;
  CPaintManagerUI& m_owner;
  CComboUI& m_combo;
};

}  // namespace

HWND UiOpenComboDropDown(CPaintManagerUI& manager, CComboUI& combo) {
  const UiRect& pos = combo.GetPos();
  // Twenty items of height 24 give 12 * 24 + 2 = 290.
  int visible = combo.GetCount() < kMaxVisibleItems ? combo.GetCount() : kMaxVisibleItems;
  int height = visible * combo.GetItemHeight() + kListBorders;
  int width = DropDownWidth(manager, combo);
  POINT corner{pos.left, pos.bottom};
  ClientToScreen(manager.GetPaintWindow(), &corner);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(manager.GetPaintWindow(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  // With the combo from 700 to 724, a list of 290 and a work area ending at 900, 724 + 290 passes
  // the end, so the top moves to 724 - (24 + 290) = 410 and the list ends at 700, right above the
  // combo.
  if (corner.y + height > monitor.rcWork.bottom) corner.y -= pos.Height() + height;  // no room below: open upwards
  // A list wider than the work area starts at its left edge.
  if (corner.x + width > monitor.rcWork.right) corner.x = std::max(monitor.rcWork.left, monitor.rcWork.right - width);

  auto* dropDown = new ComboDropDownWnd(manager, combo);
  HWND owner = GetAncestor(manager.GetPaintWindow(), GA_ROOT);
  HWND window =
      dropDown->Create(owner, L"", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, corner.x, corner.y, width, height);
  if (window == nullptr) {
    delete dropDown;
    return nullptr;
  }
  dropDown->ShowWindow(true, true);
  // Without the focus the list would get neither the Escape key nor the WM_KILLFOCUS that closes
  // it.
  SetFocus(window);
  return window;
}
