#pragma once
// Skinned windows have no frame of their own: these answer the frame messages
// for the main window and the dialogs alike.

#include "toolkit/UIlib.h"

// The non-client hit test: HTCAPTION inside the layout's caption strip except
// over a button, so the window is dragged by its caption; HTCLIENT elsewhere.
LRESULT CaptionHitTest(CWindowWnd& window, CPaintManagerUI& manager, LPARAM screenPoint);

// Non-client activation: default handling while minimised (handled cleared);
// otherwise no frame to repaint.
LRESULT FrameActivate(CWindowWnd& window, WPARAM becomingActive, bool& handled);
