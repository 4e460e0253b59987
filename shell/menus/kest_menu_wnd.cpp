#include "shell/menus/kest_menu_wnd.h"

#include "shell/menus/menu_position.h"

// Only the pointers are kept, so the names must outlive the menu; both menus pass string literals.
KestMenuWnd::KestMenuWnd(const wchar_t* layoutFile, std::initializer_list<const wchar_t*> handledItems)
    : m_layoutFile(layoutFile), m_handledItems(handledItems) {}

CKestSysMenuWnd::CKestSysMenuWnd() : KestMenuWnd(L"sys_menu.xml", {L"menu_Help", L"menu_About", L"menu_Language"}) {}

CKestListMenuWnd::CKestListMenuWnd()
    : KestMenuWnd(L"list_menu1.xml", {L"menu_Up", L"menu_Down", L"menu_Decrypt", L"menu_FileInfo", L"menu_DeleteThis",
                                      L"menu_DeleteAll"}) {}

bool KestMenuWnd::PopUpAt(CControlUI* owner, int x, int y) {
  if (owner == nullptr || owner->GetManager() == nullptr) return false;
  m_owner = owner;
  m_x = x;
  m_y = y;
  HWND parent = owner->GetManager()->GetPaintWindow();
  if (Create(parent, L"", WS_POPUP, WS_EX_TOOLWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT) ==
      nullptr) {
    return false;
  }
  ShowWindow(true);
  // The main window keeps its active look while the menu has the focus.
  UiSendWindowMessage(UiRootWindow(parent), WM_NCACTIVATE, 1, 0);
  return true;
}

LRESULT KestMenuWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_SIZE:
      if (!IsWindowMinimized()) ApplyRoundCorners(m_pm.GetRoundCorner());
      break;
    case WM_KILLFOCUS:
      if (reinterpret_cast<HWND>(wParam) != m_hWnd) PostMessage(WM_CLOSE);
      return 0;
    case WM_KEYDOWN:
      // Only Escape does something; no key reaches the items.
      if (wParam == VK_ESCAPE) Close();
      return 0;
    case WM_MOUSEWHEEL: return 0;
    default: break;
  }
  LRESULT result = 0;
  if (m_pm.MessageHandler(message, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(message, wParam, lParam);
}

LRESULT KestMenuWnd::OnCreate() {
  m_pm.Init(m_hWnd);
  CDialogBuilder builder;
  m_pm.AttachDialog(builder.Create(m_layoutFile, {}, nullptr, &m_pm));
  m_pm.AddNotifier(this);
  m_pm.SetRoundCorner(3, 3);
  // Created with the default size: the layout's applies.
  const UiSize& size = m_pm.GetInitSize();
  // Resized before the placement, which measures the window to see whether it fits.
  if (size.cx > 0 && size.cy > 0) ResizeClient(size.cx, size.cy);
  AdjustMenuPosition();
  return 0;
}

void KestMenuWnd::AdjustMenuPosition() {
  const UiRect window = GetWindowRect();
  UiPoint placed = MenuPositionInWorkArea({m_x, m_y}, {window.Width(), window.Height()}, GetMonitorWorkArea());
  MoveTo(placed.x, placed.y);
}

void KestMenuWnd::OnFinalMessage(HWND window) {
  CWindowWnd::OnFinalMessage(window);
  // Must stay the last statement: no member may be touched after it.
  delete this;
}

void KestMenuWnd::HandleNotify(TNotifyUI& msg) {
  if (msg.sType == L"itemselect") {
    // Posted: the "itemclick" of the same click still arrives.
    Close();
  } else if (msg.sType == L"itemclick" && msg.pSender != nullptr && Handles(msg.pSender->GetName())) {
    // The owner is used long after PopUpAt returned, so it must live as long as the menu.
    m_owner->GetManager()->SendNotify(m_owner, msg.pSender->GetName(), 0, 0, true);
  }
}

bool KestMenuWnd::Handles(const std::wstring& itemName) const {
  for (const wchar_t* name : m_handledItems) {
    if (itemName == name) return true;
  }
  return false;
}
