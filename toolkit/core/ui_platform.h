#pragma once
// The window-system vocabulary the toolkit speaks. On Windows it is the real
// Win32 API; elsewhere a headless host stands in with the same names and values,
// so window logic built on the toolkit compiles and runs in tests without a display.

#ifdef _WIN32
#include <windows.h>
#include <windowsx.h>
#else
#include <cstdint>

// Left incomplete here: a window handle can be passed and compared, but not looked into through
// this header.
struct UiHeadlessWindow;
using HWND = UiHeadlessWindow*;
using HINSTANCE = void*;
using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using BOOL = int;
using DWORD = std::uint32_t;

constexpr UINT WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_SIZE = 0x0005, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008,
               WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_QUIT = 0x0012, WM_NCDESTROY = 0x0082, WM_NCCALCSIZE = 0x0083,
               WM_NCHITTEST = 0x0084, WM_NCPAINT = 0x0085, WM_NCACTIVATE = 0x0086, WM_KEYDOWN = 0x0100,
               WM_CHAR = 0x0102, WM_SYSCOMMAND = 0x0112, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201,
               WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205,
               WM_MOUSEWHEEL = 0x020A, WM_MOUSELEAVE = 0x02A3, WM_DROPFILES = 0x0233, WM_USER = 0x0400, WM_APP = 0x8000;
constexpr WPARAM SC_MINIMIZE = 0xF020, SIZE_MINIMIZED = 1;
constexpr WPARAM VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_END = 0x23, VK_HOME = 0x24, VK_UP = 0x26,
                 VK_DOWN = 0x28, VK_DELETE = 0x2E;
constexpr LRESULT HTCLIENT = 1, HTCAPTION = 2;
constexpr DWORD WS_OVERLAPPED = 0, WS_POPUP = 0x80000000u, WS_CHILD = 0x40000000u, WS_VISIBLE = 0x10000000u,
                WS_CLIPSIBLINGS = 0x04000000u, WS_CLIPCHILDREN = 0x02000000u, WS_CAPTION = 0x00C00000u,
                WS_THICKFRAME = 0x00040000u, WS_MINIMIZEBOX = 0x00020000u, WS_MAXIMIZEBOX = 0x00010000u,
                WS_OVERLAPPEDWINDOW = 0x00CF0000u, WS_EX_TOOLWINDOW = 0x80, WS_EX_APPWINDOW = 0x40000,
                WS_EX_STATICEDGE = 0x20000;
constexpr UINT CS_DBLCLKS = 8;
// The bit pattern does not fit a positive int, so the cast yields the smallest int.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// The cast to short restores the sign: a low word of 0xFFFB reads as -5, as happens left of the
// origin.
inline int GET_X_LPARAM(LPARAM lp) { return static_cast<short>(lp & 0xFFFF); }
inline int GET_Y_LPARAM(LPARAM lp) { return static_cast<short>((lp >> 16) & 0xFFFF); }
// Masking stops a negative low part from spilling into the high word: (-5, 10) packs to
// 0x000AFFFB, and the two getters return -5 and 10 again.
inline LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(hi & 0xFFFF) << 16) | static_cast<std::uint32_t>(lo & 0xFFFF));
}
#endif
