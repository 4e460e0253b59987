#pragma once
// The native windows the paint manager opens over its controls.

#include "toolkit/core/ui_platform.h"

class CPaintManagerUI;
class CEditUI;
class CComboUI;

// An EDIT child window over the control, with its text, password mode, read-only
// state and length limit; it posts kEndNativeEditMessage to the paint window when typing ends.
HWND UiOpenNativeEdit(CPaintManagerUI& manager, CEditUI& edit);
// Hands the typed text back to the control when keepText is set, then destroys the window.
void UiCloseNativeEdit(HWND native, CEditUI& edit, bool keepText);
// A pop-up list of the combo's items below (or above) the combo.
HWND UiOpenComboDropDown(CPaintManagerUI& manager, CComboUI& combo);
