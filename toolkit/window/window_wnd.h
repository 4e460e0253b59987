#pragma once
// CWindowWnd: a top-level or pop-up window whose messages go to HandleMessage.
// On Windows it is a real window; on other systems the headless host keeps a
// message queue per process, so window logic runs in tests without a display.

#include <string>
#include <string_view>

#include "toolkit/core/ui_geometry.h"
#include "toolkit/core/ui_platform.h"

class CWindowWnd {
 public:
  CWindowWnd() = default;
  virtual ~CWindowWnd();
  CWindowWnd(const CWindowWnd&) = delete;
  CWindowWnd& operator=(const CWindowWnd&) = delete;

  HWND GetHWND() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  HWND Create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle, int x, int y, int cx, int cy);
  // Asks the window to close (WM_CLOSE); the default handling destroys it.
  void Close();
  void ShowWindow(bool show = true, bool takeFocus = true);
  // Minimised even while disabled (the system command is refused then); the
  // windows it owns are hidden with it and come back when it is restored.
  void Minimize();
  void CenterWindow();
  void SetIcon(UINT resourceId);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // Small window-system services the skinned windows share.
  // Drops the title bar and border so the layout fills the whole window, and the
  // maximise box and sizing frame: the layout has one size, so the window keeps it.
  void RemoveCaptionStyle();
  // Clips the window to a rectangle with rounded corners (no-op when the size is 0).
  void ApplyRoundCorners(const UiSize& corner);
  void AcceptDroppedFiles(bool accept);
  void EnableWindow(bool enable);
  // Gives the window this client size, keeping its position.
  void ResizeClient(int cx, int cy);
  bool IsWindowMinimized() const;
  UiRect GetClientRect() const;
  UiPoint ScreenToClient(UiPoint pt) const;
  UiPoint ClientToScreen(UiPoint pt) const;
  // The window's rectangle on the screen.
  UiRect GetWindowRect() const;
  // The work area of the monitor that holds the window (the primary one when it is on none).
  UiRect GetMonitorWorkArea() const;
  // Moves the window without resizing, reordering or activating it.
  void MoveTo(int x, int y);

 protected:
  virtual const wchar_t* QueryClassName() const = 0;
  virtual UINT GetClassStyle() const { return 0; }
  // The default processing of the window system.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The window is gone; the object may free itself here.
  virtual void OnFinalMessage(HWND window);

  HWND m_hWnd = nullptr;

 private:
  friend struct UiWindowAccess;
};

// The style RemoveCaptionStyle gives a window of the given style.
constexpr DWORD UiFixedLayoutStyle(DWORD style) {
  return (style & ~static_cast<DWORD>(WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX)) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
}

// Window-system services the paint manager uses; each works on any thread.
wchar_t UiPathSeparator();
UiSize UiWindowClientSize(HWND window);
void UiPostWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Delivered on the window's own thread; the caller waits. Nothing happens for a window that is gone.
LRESULT UiSendWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void UiInvalidateWindow(HWND window);
void UiCaptureMouse(HWND window, bool capture);
// Asks for WM_MOUSELEAVE when the mouse leaves the window, so hover states end.
void UiTrackMouseLeave(HWND window);
UiPoint UiScreenToClient(HWND window, UiPoint pt);
// The top-level window a window belongs to, through its parents and owners.
HWND UiRootWindow(HWND window);
// Ends the calling thread's message loop.
void UiPostQuitMessage(int exitCode);

#ifndef _WIN32
// The headless host: what a test needs to drive windows without a display.
namespace UiHeadless {
// Delivers queued messages until the queue is empty; returns false once the quit message was seen.
bool PumpMessages();
// Sends a message straight to a window's handler, as the window system would.
LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// A left click at a client point: button down, then up.
void Click(HWND window, int x, int y);
bool IsEnabled(HWND window);
DWORD Style(HWND window);
bool AcceptsDrops(HWND window);
bool Exists(HWND window);
// The first window of a class (as its QueryClassName names it), or null.
HWND FindWindowOfClass(std::wstring_view className);
// The object behind a window, or null.
CWindowWnd* WindowObject(HWND window);
// The work area every headless window is on (by default 1024 by 768 at the origin).
void SetWorkArea(const UiRect& area);
}  // namespace UiHeadless
#endif
