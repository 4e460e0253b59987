// The paint manager's Win32 side: double-buffered painting, the message loop,
// the program's folder.

#include "toolkit/controls/combo.h"
#include "toolkit/controls/edit.h"
#include "toolkit/paint/gdi_renderer.h"
#include "toolkit/paint/native_parts_win32.h"
#include "toolkit/paint/paint_manager.h"

// BeginPaint and EndPaint run even for an empty client area; without them the region stays invalid
// and WM_PAINT keeps coming.
void CPaintManagerUI::PaintWindow() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_window, &ps);
  RECT client;
  ::GetClientRect(m_window, &client);
  int width = client.right - client.left;
  int height = client.bottom - client.top;
  if (width > 0 && height > 0) {
    // Everything is drawn into a back buffer first, so the window never flickers.
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldBitmap = SelectObject(buffer, bitmap);
    {
      // The inner scope ends the renderer before the device context it draws on is copied from and
      // deleted.
      GdiRenderer renderer(buffer, *this);
      renderer.FillRect({0, 0, width, height}, 0xFFFFFFFFu);
      if (m_root) m_root->DoPaint(renderer);
    }
    BitBlt(dc, 0, 0, width, height, buffer, 0, 0, SRCCOPY);
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(buffer, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(buffer);
  }
  EndPaint(m_window, &ps);
}

void CPaintManagerUI::MessageLoop() {
  MSG msg;
  // GetMessageW gives 0 for the quit message and -1 for an error; both end the loop.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

std::wstring CPaintManagerUI::GetInstancePath() {
  wchar_t path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(GetInstance(), path, MAX_PATH);
  std::wstring text(path, length);
  // "C:\app\run.exe" gives "C:\app\". With no separator, npos + 1 wraps to 0 and the result is
  // empty.
  return text.substr(0, text.find_last_of(L"\\/") + 1);
}

void CPaintManagerUI::BeginNativeEdit(CEditUI* edit) {
  if (edit == nullptr || edit == m_nativeEditFor) return;
  // An edit still open elsewhere hands its text back first, since only one native edit is tracked
  // at a time.
  if (m_root) CloseNativeParts(m_root.get(), true);
  m_nativeEdit = UiOpenNativeEdit(*this, *edit);
  m_nativeEditFor = m_nativeEdit != nullptr ? edit : nullptr;
}

void CPaintManagerUI::OpenComboDropDown(CComboUI* combo) {
  if (combo == nullptr || m_dropDown != nullptr) return;
  m_dropDown = UiOpenComboDropDown(*this, *combo);
  m_dropDownFor = m_dropDown != nullptr ? combo : nullptr;
}

void CPaintManagerUI::DropDownClosed(HWND dropDown) {
  // A late notice from a list that is no longer the current one must not clear the present state.
  if (dropDown != m_dropDown) return;
  m_dropDown = nullptr;
  m_dropDownFor = nullptr;
}

void CPaintManagerUI::CloseNativeParts(CControlUI* subtree, bool keepText) {
  if (m_nativeEditFor != nullptr && IsInside(m_nativeEditFor, subtree)) {
    // Cleared first: destroying the edit window moves the focus, which posts another end request.
    HWND native = m_nativeEdit;
    CEditUI* edit = m_nativeEditFor;
    m_nativeEdit = nullptr;
    m_nativeEditFor = nullptr;
    UiCloseNativeEdit(native, *edit, keepText);
  }
  if (m_dropDownFor != nullptr && IsInside(m_dropDownFor, subtree)) {
    HWND dropDown = m_dropDown;
    // Cleared before the window is destroyed, so a DropDownClosed call made during destruction
    // matches nothing.
    m_dropDown = nullptr;
    m_dropDownFor = nullptr;
    DestroyWindow(dropDown);
  }
}
