/*
 * Routes a dialog's messages through three stages: its own frame handlers, then the paint manager,
 * then the toolkit's window class. Creation builds the skin layout inside WM_CREATE, so the
 * controls exist before Create returns to the opener.
 */
#include "shell/window/kest_window_impl_base.h"

#include "shell/window/frame_messages.h"

LRESULT KestWindowImplBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Starts true, so a handler that leaves it alone ends the routing; clearing it passes the
  // message on.
  bool handled = true;
  LRESULT result = 0;
  switch (message) {
    case WM_CREATE: result = OnWindowCreate(wParam, lParam, handled); break;
    case WM_NCCALCSIZE: result = OnFrameCalcSize(wParam, lParam, handled); break;
    case WM_NCHITTEST: result = OnFrameHitTest(wParam, lParam, handled); break;
    case WM_NCACTIVATE: result = OnFrameActivate(wParam, lParam, handled); break;
    default: handled = false; break;
  }
  if (handled) return result;
  if (m_pm.MessageHandler(message, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(message, wParam, lParam);
}

void KestWindowImplBase::OnFinalMessage(HWND window) {
  CWindowWnd::OnFinalMessage(window);
  // Must stay last: no member may be touched afterwards, and the object has to come from new.
  delete this;
}

LRESULT KestWindowImplBase::OnFrameActivate(WPARAM wParam, LPARAM, bool& handled) {
  return FrameActivate(*this, wParam, handled);
}

// Returning 0 with handled still true makes the whole window client area, leaving no room for a
// system frame.
LRESULT KestWindowImplBase::OnFrameCalcSize(WPARAM, LPARAM, bool&) { return 0; }

LRESULT KestWindowImplBase::OnFrameHitTest(WPARAM, LPARAM lParam, bool&) { return CaptionHitTest(*this, m_pm, lParam); }

LRESULT KestWindowImplBase::OnWindowCreate(WPARAM, LPARAM, bool&) {
  RemoveCaptionStyle();
  m_pm.Init(m_hWnd);
  CPaintManagerUI::SetResourcePath(SkinFolderPath());
  CDialogBuilder builder;
  m_pm.AttachDialog(builder.Create(LayoutFileName(), {}, this, &m_pm));
  m_pm.AddNotifier(this);
  // The layout's size applies: dialogs are created with size 0.
  const UiSize& size = m_pm.GetInitSize();
  if (size.cx > 0 && size.cy > 0) ResizeClient(size.cx, size.cy);
  return 0;
}

std::wstring KestWindowImplBase::SkinFolderPath() const {
  return CPaintManagerUI::GetInstancePath() + L"skin" + UiPathSeparator();
}
