// CWindowWnd on Windows: a registered window class per QueryClassName, the
// object reached from the window's user data.

#include "toolkit/window/window_wnd.h"

#include <shellapi.h>

#include "toolkit/paint/paint_manager.h"

// Connects window messages to the object. Create passes the object along, WM_NCCREATE stores it in
// the window's user data, later messages fetch it from there, and WM_NCDESTROY cuts the link.
struct UiWindowAccess {
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWindowWnd* self = nullptr;
    if (message == WM_NCCREATE) {
      self = static_cast<CWindowWnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
      // Set here rather than from the result of CreateWindowExW, because the messages sent during
      // creation already need m_hWnd; the base HandleMessage passes it to DefWindowProcW.
      self->m_hWnd = hwnd;
    } else {
      self = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, and others after the
    // destructor has cut the link; they get the default processing.
    if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
      LRESULT result = self->HandleMessage(message, wParam, lParam);
      // WM_NCDESTROY is the last message a window gets. The link and the handle are cleared before
      // OnFinalMessage because that call may free the object; after it only the local result is
      // used.
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      self->m_hWnd = nullptr;
      self->OnFinalMessage(hwnd);
      return result;
    }
    return self->HandleMessage(message, wParam, lParam);
  }
};

namespace {

// The module that owns the window classes and icon resources: the one set in the paint manager,
// else the executable.
HINSTANCE Instance() {
  HINSTANCE instance = CPaintManagerUI::GetInstance();
  return instance != nullptr ? instance : GetModuleHandleW(nullptr);
}

// Shared by all windows of the process; 0 means no icon.
UINT g_iconId = 0;

}  // namespace

CWindowWnd::~CWindowWnd() {
  // An object deleted before its window leaves the window open but unlinked, so later messages do
  // not reach freed memory.
  if (m_hWnd != nullptr) SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
}

HWND CWindowWnd::Create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle, int x, int y, int cx, int cy) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = GetClassStyle();
  wc.lpfnWndProc = &UiWindowAccess::WindowProc;
  wc.hInstance = Instance();
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // A name is registered once per module, so windows that share it also share the style and icon
  // of the first registration. A later SetIcon reaches them through WM_SETICON.
  wc.lpszClassName = QueryClassName();
  if (g_iconId != 0) {
    wc.hIcon = static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(g_iconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    wc.hIconSm = static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(g_iconId), IMAGE_ICON, 16, 16, 0));
  }
  // A class registered by an earlier window of the same kind is fine.
  if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  // The last argument comes back as lpCreateParams in WM_NCCREATE, which is how WindowProc finds
  // the object.
  return CreateWindowExW(exStyle, QueryClassName(), name, style, x, y, cx, cy, parent, nullptr, Instance(), this);
}

void CWindowWnd::Close() {
  // Posted, not sent, so the caller returns before the window is destroyed and its object possibly
  // freed.
  if (m_hWnd != nullptr) ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
  ::ShowWindow(m_hWnd, show ? (takeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

void CWindowWnd::Minimize() { ::ShowWindow(m_hWnd, SW_MINIMIZE); }

void CWindowWnd::CenterWindow() {
  RECT window;
  ::GetWindowRect(m_hWnd, &window);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
  RECT area = monitor.rcWork;
  // Over the owner when there is one, else in the middle of the work area.
  HWND owner = GetWindow(m_hWnd, GW_OWNER);
  if (owner == nullptr) owner = GetParent(m_hWnd);
  // A hidden or minimised owner has no useful place on the screen, so the work area stays the
  // reference.
  if (owner != nullptr && IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &area);
  int width = window.right - window.left;
  int height = window.bottom - window.top;
  // In an area from 0 to 1920 a window 400 wide starts at (0 + 1920 - 400) / 2 = 760.
  int x = (area.left + area.right - width) / 2;
  int y = (area.top + area.bottom - height) / 2;
  // A window larger than its owner can come out left of or above the work area: an owner from 0 to
  // 200 and a width of 400 give -100, which becomes 0 when the work area starts at 0.
  x = x < monitor.rcWork.left ? monitor.rcWork.left : x;
  y = y < monitor.rcWork.top ? monitor.rcWork.top : y;
  SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::SetIcon(UINT resourceId) {
  // Called before Create as well: the icon then goes into the window class.
  g_iconId = resourceId;
  if (m_hWnd == nullptr) return;
  auto big =
      reinterpret_cast<LPARAM>(LoadImageW(Instance(), MAKEINTRESOURCEW(resourceId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  auto small = reinterpret_cast<LPARAM>(LoadImageW(Instance(), MAKEINTRESOURCEW(resourceId), IMAGE_ICON, 16, 16, 0));
  ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, big);
  ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, small);
}

LRESULT CWindowWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

void CWindowWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  ::PostMessageW(m_hWnd, message, wParam, lParam);
}

void CWindowWnd::RemoveCaptionStyle() {
  // Without the maximise box a double click on the caption strip maximises nothing.
  auto style = static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_STYLE));
  SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(UiFixedLayoutStyle(style)));
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  // SWP_FRAMECHANGED makes the system recompute the frame, which a style change alone does not.
  // The old client size becomes the window size, so the layout keeps its room and the window
  // shrinks by its former frame.
  SetWindowPos(m_hWnd, nullptr, client.left, client.top, client.right - client.left, client.bottom - client.top,
               SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void CWindowWnd::ApplyRoundCorners(const UiSize& corner) {
  // A minimised window has no client area to take the shape from.
  if (::IsIconic(m_hWnd) || (corner.cx == 0 && corner.cy == 0)) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  // Regions use window coordinates but the size here is the client's, so the two agree only once
  // the frame is gone: RemoveCaptionStyle comes first. The region does not follow a resize and has
  // to be applied again.
  HRGN region = CreateRoundRectRgn(0, 0, client.right + 1, client.bottom + 1, corner.cx, corner.cy);
  // The window owns the region from here on.
  if (SetWindowRgn(m_hWnd, region, TRUE) == 0) DeleteObject(region);
}

void CWindowWnd::ResizeClient(int cx, int cy) {
  // Whatever frame the window has (skinned ones have none) is kept around the new client size.
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  RECT window;
  ::GetWindowRect(m_hWnd, &window);
  // A client rectangle starts at 0, so right and bottom are its size. A window 316 wide with a
  // client 300 wide has 16 of frame; asking for 400 sets 416.
  int frameX = (window.right - window.left) - client.right;
  int frameY = (window.bottom - window.top) - client.bottom;
  SetWindowPos(m_hWnd, nullptr, 0, 0, cx + frameX, cy + frameY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::AcceptDroppedFiles(bool accept) { DragAcceptFiles(m_hWnd, accept ? TRUE : FALSE); }
void CWindowWnd::EnableWindow(bool enable) { ::EnableWindow(m_hWnd, enable ? TRUE : FALSE); }
bool CWindowWnd::IsWindowMinimized() const { return ::IsIconic(m_hWnd) != FALSE; }

UiRect CWindowWnd::GetClientRect() const {
  RECT r{};
  ::GetClientRect(m_hWnd, &r);
  return {r.left, r.top, r.right, r.bottom};
}

UiPoint CWindowWnd::ScreenToClient(UiPoint pt) const { return UiScreenToClient(m_hWnd, pt); }

UiPoint CWindowWnd::ClientToScreen(UiPoint pt) const {
  POINT p{pt.x, pt.y};
  ::ClientToScreen(m_hWnd, &p);
  return {p.x, p.y};
}

UiRect CWindowWnd::GetWindowRect() const {
  RECT r{};
  ::GetWindowRect(m_hWnd, &r);
  return {r.left, r.top, r.right, r.bottom};
}

UiRect CWindowWnd::GetMonitorWorkArea() const {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return {monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
}

void CWindowWnd::MoveTo(int x, int y) {
  SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CWindowWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // For WM_CLOSE this destroys the window, so an override that does not pass that message on keeps
  // it open.
  return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND) {}

wchar_t UiPathSeparator() { return L'\\'; }

UiSize UiWindowClientSize(HWND window) {
  // Zeroed first, so a null window reports a size of 0 by 0.
  RECT r{};
  if (window != nullptr) ::GetClientRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

void UiPostWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != nullptr) ::PostMessageW(window, message, wParam, lParam);
}

LRESULT UiSendWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // For a window of another thread the call blocks until that thread handles the message, so the
  // caller must not hold a lock its handler needs.
  return window != nullptr ? ::SendMessageW(window, message, wParam, lParam) : 0;
}

void UiInvalidateWindow(HWND window) {
  // Marks the whole client area for repainting without erasing the background first, which would
  // flicker.
  if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
}

void UiCaptureMouse(HWND window, bool capture) {
  // The capture is released only if this window holds it, so one window cannot end another's drag.
  if (capture) SetCapture(window);
  else if (GetCapture() == window) ReleaseCapture();
}

// A request ends once WM_MOUSELEAVE is delivered, so it has to be made again when the mouse
// returns.
void UiTrackMouseLeave(HWND window) {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = window;
  TrackMouseEvent(&track);
}

UiPoint UiScreenToClient(HWND window, UiPoint pt) {
  POINT p{pt.x, pt.y};
  ::ScreenToClient(window, &p);
  return {p.x, p.y};
}

HWND UiRootWindow(HWND window) {
  HWND root = window != nullptr ? GetAncestor(window, GA_ROOTOWNER) : nullptr;
  // Falls back to the window itself, so the result is null only for a null window.
  return root != nullptr ? root : window;
}

void UiPostQuitMessage(int exitCode) { PostQuitMessage(exitCode); }
