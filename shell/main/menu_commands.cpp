// The main window's menus and the help document.

#include "engine/platform/file_system.h"
#include "engine/text/local_text.h"
#include "shell/main/plume_kest_wnd.h"
#include "shell/menus/kest_menu_wnd.h"

namespace {

using quillmark::text::LocalText;

constexpr int kTextHelpFile = 302;

}  // namespace

bool PlumeKestWnd::DispatchMenuCommand(TNotifyUI& msg) {
  CControlUI* sender = msg.pSender;
  const std::wstring& type = msg.sType;
  if (type == L"click" && sender != nullptr && sender == m_menuBtn) {
    (void)OpenMenu<CKestSysMenuWnd>(sender, ClientToScreen(msg.ptMouse));
  } else if (type == L"menu") {
    // Only the file list has a menu.
    if (sender != nullptr && UiEqualsNoCase(sender->GetName(), L"filelist")) {
      (void)OpenMenu<CKestListMenuWnd>(sender, ClientToScreen(msg.ptMouse));
    }
  } else if (type == L"menu_Help") {
    OpenHelp();
  } else {
    return false;
  }
  return true;
}

void PlumeKestWnd::OpenHelp() {
  std::wstring path = quillmark::platform::WithTrailingSeparator(CPaintManagerUI::GetInstancePath()) + LocalText(kTextHelpFile);
  m_services.OpenDocument(m_hWnd, path);
}
