/*
 * Decides, from client coordinates and the layout's caption rectangle, where a frameless window
 * can be dragged, and answers its activation message without a drawn frame.
 */
#include "shell/window/frame_messages.h"

LRESULT CaptionHitTest(CWindowWnd& window, CPaintManagerUI& manager, LPARAM screenPoint) {
  UiPoint pt = window.ScreenToClient({GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)});
  UiRect client = window.GetClientRect();
  const UiRect& caption = manager.GetCaptionRect();
  // The caption's right value is an inset: with a client width of 800 and an inset of 10, x stops
  // at 789.
  bool inStrip = pt.x >= client.left + caption.left && pt.x < client.right - caption.right && pt.y >= caption.top &&
                 pt.y < caption.bottom;
  if (!inStrip) return HTCLIENT;
  CControlUI* control = manager.FindControl(pt);
  // A point with no control under it also counts as client area.
  return control != nullptr && control->GetClass() != L"ButtonUI" ? HTCAPTION : HTCLIENT;
}

LRESULT FrameActivate(CWindowWnd& window, WPARAM becomingActive, bool& handled) {
  if (window.IsWindowMinimized()) {
    handled = false;
    return 0;
  }
  return becomingActive == 0 ? 1 : 0;
}
