// The headless host paints nothing and has no native child windows: tests set
// edit texts and combo selections through the controls themselves.

#include "toolkit/paint/paint_manager.h"

void CPaintManagerUI::PaintWindow() {}
void CPaintManagerUI::BeginNativeEdit(CEditUI*) {}
void CPaintManagerUI::OpenComboDropDown(CComboUI*) {}
