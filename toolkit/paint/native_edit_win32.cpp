/*
 * Lets the user type in a system EDIT window laid over a drawn edit control. UiOpenNativeEdit
 * creates and subclasses it, and UiCloseNativeEdit copies the text back on request and destroys
 * it. In between, the subclass procedure watches for the end of typing and posts a request to the
 * parent window rather than closing anything itself. The font and the previous window procedure
 * travel as properties of the EDIT window, so each window carries its own state.
 */
#include <string>

#include "toolkit/controls/edit.h"
#include "toolkit/paint/gdi_renderer.h"
#include "toolkit/paint/native_parts_win32.h"
#include "toolkit/paint/paint_manager.h"

namespace {

const wchar_t kFontProperty[] = L"qm.edit.font";
const wchar_t kProcProperty[] = L"qm.edit.proc";

LRESULT CALLBACK NativeEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Read before the switch, because WM_NCDESTROY removes the property and the call at the end
  // still needs the procedure.
  auto original = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kProcProperty));
  switch (message) {
    case WM_KILLFOCUS:
      // Posted, not sent, so that the window is not destroyed while it is still handling its own
      // focus change.
      PostMessageW(GetParent(hwnd), CPaintManagerUI::kEndNativeEditMessage, reinterpret_cast<WPARAM>(hwnd), 0);
      break;
    case WM_CHAR:
      // Enter, Escape and Tab end typing instead of beeping. Enter and Escape
      // then reach the window as its own keys, after the typed text is taken:
      // a dialog presses its positive or its Cancel button.
      if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB) {
        HWND window = GetParent(hwnd);
        PostMessageW(window, CPaintManagerUI::kEndNativeEditMessage, reinterpret_cast<WPARAM>(hwnd), 0);
        if (wParam != VK_TAB) PostMessageW(window, WM_KEYDOWN, wParam, 0);
        return 0;
      }
      break;
    case WM_NCDESTROY: {
      // WM_NCDESTROY is the last message a window gets. WM_SETFONT does not hand over the font, so
      // it has to be deleted here.
      if (auto font = static_cast<HFONT>(RemovePropW(hwnd, kFontProperty))) DeleteObject(font);
      RemovePropW(hwnd, kProcProperty);
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      break;
    }
    default: break;
  }
  return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

}  // namespace

HWND UiOpenNativeEdit(CPaintManagerUI& manager, CEditUI& edit) {
  const UiRect& pos = edit.GetPos();
  DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_LEFT;
  if (edit.IsPasswordMode()) style |= ES_PASSWORD;
  if (edit.IsReadOnly()) style |= ES_READONLY;
  int textHeight = manager.GetFontInfo(edit.GetFont()).size + 6;
  // Centres the window but keeps it one pixel inside the control. With font size 12 the text
  // height is 18: a control at 10 of height 30 gives top 16 and height 18, while one of height 16
  // gives 9, raised to 11, and height 14.
  int top = pos.top + (pos.Height() - textHeight) / 2;
  if (top < pos.top + 1) top = pos.top + 1;
  int height = textHeight < pos.Height() - 2 ? textHeight : pos.Height() - 2;
  HWND native = CreateWindowExW(0, L"EDIT", edit.GetText().c_str(), style, pos.left + 4, top, pos.Width() - 8, height,
                                manager.GetPaintWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
  if (native == nullptr) return nullptr;
  HFONT font = UiCreateLayoutFont(manager, edit.GetFont());
  SetPropW(native, kFontProperty, font);
  SendMessageW(native, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Stored before the new procedure is installed, which looks it up for every message.
  SetPropW(native, kProcProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(native, GWLP_WNDPROC)));
  SetWindowLongPtrW(native, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NativeEditProc));
  SendMessageW(native, EM_LIMITTEXT, static_cast<WPARAM>(edit.GetMaxChar()), 0);
  // Selects the whole text, so the first typed character replaces it.
  SendMessageW(native, EM_SETSEL, 0, -1);
  SetFocus(native);
  return native;
}

void UiCloseNativeEdit(HWND native, CEditUI& edit, bool keepText) {
  if (keepText) {
    int length = GetWindowTextLengthW(native);
    // The extra character is for the terminator: "abc" needs a buffer of 4, and the call returns
    // 3, the size kept.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int got = GetWindowTextW(native, text.data(), length + 1);
    text.resize(static_cast<size_t>(got));
    if (!edit.IsReadOnly()) edit.SetText(text);
  }
  // The keys go on to the window, not to nowhere.
  if (GetFocus() == native) SetFocus(GetParent(native));
  // Moving the focus away has made NativeEditProc post one more end request. It arrives after the
  // window is gone, which is why the manager compares the handle before acting.
  DestroyWindow(native);
}
