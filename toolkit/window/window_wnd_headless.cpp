// The headless host: windows are records in a table, messages go through one
// process-wide queue. Enough for window logic to run in tests on any system.

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "toolkit/paint/paint_manager.h"
#include "toolkit/window/window_wnd.h"

// The state of one window; its address doubles as the HWND. The enabled flag is only recorded for
// IsEnabled: Send does not look at it, so a disabled window still gets messages.
struct UiHeadlessWindow {
  CWindowWnd* owner = nullptr;
  HWND parent = nullptr;
  UiRect rect;
  DWORD style = 0;
  bool enabled = true;
  bool acceptsDrops = false;
  bool destroying = false;
};

// The friend through which the free functions here reach the protected handlers and m_hWnd of
// CWindowWnd.
struct UiWindowAccess {
  static LRESULT Dispatch(CWindowWnd* w, UINT m, WPARAM wp, LPARAM lp) { return w->HandleMessage(m, wp, lp); }
  // The handle is cleared first, because OnFinalMessage may free the object and the destructor
  // would otherwise look for a record to erase. Nothing may touch w after the call.
  static void Final(CWindowWnd* w, HWND h) {
    w->m_hWnd = nullptr;
    w->OnFinalMessage(h);
  }
  static void Attach(CWindowWnd* w, HWND h) { w->m_hWnd = h; }
  static std::wstring_view ClassName(const CWindowWnd* w) { return w->QueryClassName(); }
};

namespace {

struct QueuedMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Guards the queue, the window table and the work area. It is not recursive, so it must be
// released before a handler runs or Find is called: handlers post messages and look up windows
// themselves.
std::mutex g_mutex;
std::condition_variable g_wake;
std::deque<QueuedMessage> g_queue;
std::map<HWND, std::unique_ptr<UiHeadlessWindow>> g_windows;
UiRect g_workArea{0, 0, 1024, 768};

// Looks the handle up in the table rather than dereferencing it, so a handle whose record was
// erased gives null. The lock covers the lookup only, and the pointer is valid until the record is
// erased.
UiHeadlessWindow* Find(HWND window) {
  std::lock_guard lock(g_mutex);
  auto it = g_windows.find(window);
  return it == g_windows.end() ? nullptr : it->second.get();
}

void DestroyWindow(HWND window) {
  UiHeadlessWindow* record = Find(window);
  if (record == nullptr || record->destroying) return;
  // Set before any handler runs, so a WM_DESTROY handler that closes the window again returns at
  // the test above instead of recursing.
  record->destroying = true;
  // Owned windows go first, as on Windows.
  std::vector<HWND> children;
  {
    // The handles are collected first because destroying a child takes the same mutex and erases
    // from the map being walked.
    std::lock_guard lock(g_mutex);
    for (auto& [handle, other] : g_windows) {
      if (other->parent == window) children.push_back(handle);
    }
  }
  for (HWND child : children) DestroyWindow(child);
  CWindowWnd* owner = record->owner;
  // Both messages go out while the record exists, so handlers can still ask for the window's size
  // or parent.
  UiWindowAccess::Dispatch(owner, WM_DESTROY, 0, 0);
  UiWindowAccess::Dispatch(owner, WM_NCDESTROY, 0, 0);
  {
    std::lock_guard lock(g_mutex);
    g_windows.erase(window);
    // Messages still queued for the window go with it. A quit message has a null window and stays.
    std::erase_if(g_queue, [window](const QueuedMessage& m) { return m.window == window; });
  }
  UiWindowAccess::Final(owner, window);
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard lock(g_mutex);
    g_queue.push_back({window, message, wParam, lParam});
  }
  g_wake.notify_all();
}

bool DeliverOne(QueuedMessage& next) {
  // Tested before Send, which would drop the quit message because its window is null. The exit
  // code it carries is not passed on.
  if (next.message == WM_QUIT) return false;
  UiHeadless::Send(next.window, next.message, next.wParam, next.lParam);
  return true;
}

}  // namespace

// For an object deleted while its window exists: the record goes without WM_DESTROY or
// OnFinalMessage, since the derived part is already gone. Messages left in the queue then find no
// record.
CWindowWnd::~CWindowWnd() {
  if (m_hWnd != nullptr) {
    std::lock_guard lock(g_mutex);
    g_windows.erase(m_hWnd);
  }
}

HWND CWindowWnd::Create(HWND parent, const wchar_t*, DWORD style, DWORD, int x, int y, int cx, int cy) {
  auto record = std::make_unique<UiHeadlessWindow>();
  record->owner = this;
  record->parent = parent;
  record->style = style;
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  if (cx == CW_USEDEFAULT) cx = 0;
  if (cy == CW_USEDEFAULT) cy = 0;
  record->rect = {x, y, x + cx, y + cy};
  // Taken before the record is moved into the table; the move passes on ownership and leaves the
  // address unchanged.
  HWND handle = record.get();
  {
    std::lock_guard lock(g_mutex);
    g_windows.emplace(handle, std::move(record));
  }
  // The record and m_hWnd must both be in place before WM_CREATE, whose handler may already use
  // the window.
  UiWindowAccess::Attach(this, handle);
  // A handler refuses the window by returning -1. DestroyWindow then ends in OnFinalMessage, which
  // may free this object, so no member is used afterwards.
  if (HandleMessage(WM_CREATE, 0, 0) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  // As on Windows, the size message tells the size the window has after its creation.
  UiSize size = UiWindowClientSize(handle);
  HandleMessage(WM_SIZE, 0, MAKELPARAM(size.cx, size.cy));
  return handle;
}

void CWindowWnd::Close() { PostMessage(WM_CLOSE); }

void CWindowWnd::ShowWindow(bool, bool) {}
void CWindowWnd::Minimize() {}

void CWindowWnd::CenterWindow() {}
void CWindowWnd::SetIcon(UINT) {}

LRESULT CWindowWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return UiHeadless::Send(m_hWnd, message, wParam, lParam);
}

void CWindowWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) { Post(m_hWnd, message, wParam, lParam); }

void CWindowWnd::RemoveCaptionStyle() {
  if (UiHeadlessWindow* record = Find(m_hWnd)) record->style = UiFixedLayoutStyle(record->style);
}

void CWindowWnd::ApplyRoundCorners(const UiSize&) {}

void CWindowWnd::ResizeClient(int cx, int cy) {
  // Calls the handler directly, so the new size is in force on return. The record changes only
  // when WM_SIZE reaches the base HandleMessage, so an override has to pass it on.
  if (Find(m_hWnd) == nullptr) return;
  HandleMessage(WM_SIZE, 0, MAKELPARAM(cx, cy));
}

void CWindowWnd::AcceptDroppedFiles(bool accept) {
  if (UiHeadlessWindow* record = Find(m_hWnd)) record->acceptsDrops = accept;
}

void CWindowWnd::EnableWindow(bool enable) {
  if (UiHeadlessWindow* record = Find(m_hWnd)) record->enabled = enable;
}

bool CWindowWnd::IsWindowMinimized() const { return false; }

UiRect CWindowWnd::GetClientRect() const {
  UiHeadlessWindow* record = Find(m_hWnd);
  if (record == nullptr) return {};
  // Headless windows have no frame, so the client size equals the window size.
  return {0, 0, record->rect.Width(), record->rect.Height()};
}

UiPoint CWindowWnd::ScreenToClient(UiPoint pt) const { return UiScreenToClient(m_hWnd, pt); }

UiPoint CWindowWnd::ClientToScreen(UiPoint pt) const {
  UiHeadlessWindow* record = Find(m_hWnd);
  if (record == nullptr) return pt;
  return {pt.x + record->rect.left, pt.y + record->rect.top};
}

UiRect CWindowWnd::GetWindowRect() const {
  UiHeadlessWindow* record = Find(m_hWnd);
  return record != nullptr ? record->rect : UiRect{};
}

UiRect CWindowWnd::GetMonitorWorkArea() const {
  std::lock_guard lock(g_mutex);
  return g_workArea;
}

void CWindowWnd::MoveTo(int x, int y) {
  UiHeadlessWindow* record = Find(m_hWnd);
  if (record == nullptr) return;
  record->rect = {x, y, x + record->rect.Width(), y + record->rect.Height()};
}

LRESULT CWindowWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    // The object may have freed itself when this returns, so only the return follows.
    DestroyWindow(m_hWnd);
  } else if (message == WM_SIZE) {
    if (UiHeadlessWindow* record = Find(m_hWnd)) {
      // Only the right and bottom edges move: a window with left 100 that gets width 300 ends at
      // right 400.
      record->rect.right = record->rect.left + GET_X_LPARAM(lParam);
      record->rect.bottom = record->rect.top + GET_Y_LPARAM(lParam);
    }
  }
  (void)wParam;
  return 0;
}

void CWindowWnd::OnFinalMessage(HWND) {}

wchar_t UiPathSeparator() { return L'/'; }

UiSize UiWindowClientSize(HWND window) {
  UiHeadlessWindow* record = Find(window);
  if (record == nullptr) return {};
  return {record->rect.Width(), record->rect.Height()};
}

void UiPostWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != nullptr) Post(window, message, wParam, lParam);
}

// The headless host has no threads of its own: the message is handled on the caller's thread.
LRESULT UiSendWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return UiHeadless::Send(window, message, wParam, lParam);
}

void UiInvalidateWindow(HWND) {}
void UiCaptureMouse(HWND, bool) {}
void UiTrackMouseLeave(HWND) {}

UiPoint UiScreenToClient(HWND window, UiPoint pt) {
  UiHeadlessWindow* record = Find(window);
  if (record == nullptr) return pt;
  // For a window at (100, 50) the screen point (130, 70) becomes (30, 20); ClientToScreen adds the
  // same offset back.
  return {pt.x - record->rect.left, pt.y - record->rect.top};
}

HWND UiRootWindow(HWND window) {
  for (;;) {
    UiHeadlessWindow* record = Find(window);
    // Stops at a window without a parent, or at a handle that has no record, which is returned as
    // it is.
    if (record == nullptr || record->parent == nullptr) return window;
    window = record->parent;
  }
}

// The quit message waits its turn in the queue: messages posted earlier are delivered first, later
// ones remain queued.
void UiPostQuitMessage(int exitCode) { Post(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

void CPaintManagerUI::MessageLoop() {
  for (;;) {
    QueuedMessage next{};
    {
      std::unique_lock lock(g_mutex);
      // The condition covers messages posted before the wait began as well as wake-ups without a
      // message.
      g_wake.wait(lock, [] { return !g_queue.empty(); });
      next = g_queue.front();
      // The message is taken out under the lock and delivered after it is released, so its handler
      // can post more.
      g_queue.pop_front();
    }
    if (!DeliverOne(next)) return;
  }
}

namespace UiHeadless {

bool PumpMessages() {
  for (;;) {
    QueuedMessage next{};
    {
      std::lock_guard lock(g_mutex);
      if (g_queue.empty()) return true;
      next = g_queue.front();
      g_queue.pop_front();
    }
    if (!DeliverOne(next)) return false;
  }
}

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  UiHeadlessWindow* record = Find(window);
  if (record == nullptr) return 0;
  return UiWindowAccess::Dispatch(record->owner, message, wParam, lParam);
}

void Click(HWND window, int x, int y) {
  Send(window, WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
  Send(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

bool IsEnabled(HWND window) {
  UiHeadlessWindow* record = Find(window);
  return record != nullptr && record->enabled;
}

DWORD Style(HWND window) {
  UiHeadlessWindow* record = Find(window);
  return record != nullptr ? record->style : 0;
}

bool AcceptsDrops(HWND window) {
  UiHeadlessWindow* record = Find(window);
  return record != nullptr && record->acceptsDrops;
}

bool Exists(HWND window) { return Find(window) != nullptr; }

HWND FindWindowOfClass(std::wstring_view className) {
  std::lock_guard lock(g_mutex);
  for (auto& [handle, record] : g_windows) {
    // Runs with the mutex held, so QueryClassName must not call back into the window functions.
    // The table is ordered by handle, so the first match need not be the oldest window.
    if (!record->destroying && UiWindowAccess::ClassName(record->owner) == className) return handle;
  }
  return nullptr;
}

CWindowWnd* WindowObject(HWND window) {
  UiHeadlessWindow* record = Find(window);
  return record != nullptr ? record->owner : nullptr;
}

void SetWorkArea(const UiRect& area) {
  std::lock_guard lock(g_mutex);
  g_workArea = area;
}

}  // namespace UiHeadless
