// The headless host paints nothing and has no native child windows: tests set
// edit texts and combo selections through the controls themselves.

#include <unistd.h>

#include <climits>

#include "toolkit/core/ui_text.h"
#include "toolkit/paint/paint_manager.h"

void CPaintManagerUI::PaintWindow() {}
void CPaintManagerUI::BeginNativeEdit(CEditUI*) {}
void CPaintManagerUI::OpenComboDropDown(CComboUI*) {}
void CPaintManagerUI::CloseNativeParts(CControlUI*, bool) {}

std::wstring CPaintManagerUI::GetInstancePath() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return L"./";
  std::string text(path, static_cast<size_t>(length));
  return UiWideFromUtf8(text.substr(0, text.rfind('/') + 1));
}
void CPaintManagerUI::DropDownClosed(HWND) {}
