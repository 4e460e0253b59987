// The main window's menus and what their items and the settings buttons open:
// the help document, the settings dialogs, the document dialogs, the language
// dialog and the About box.

#include "engine/platform/file_system.h"
#include "engine/platform/message_box.h"
#include "engine/text/local_text.h"
#include "engine/text/text_ids.h"
#include "shell/dialogs/detail_page.h"
#include "shell/dialogs/docinfo_page.h"
#include "shell/dialogs/kest_about_dialog.h"
#include "shell/dialogs/kest_language.h"
#include "shell/dialogs/out_detail_page.h"
#include "shell/dialogs/pw_page.h"
#include "shell/main/plume_kest_wnd.h"
#include "shell/menus/kest_menu_wnd.h"

namespace {

using quillmark::text::LocalText;

using quillmark::text::kDecrypted;
using quillmark::text::kTitleNotice;
using quillmark::text::kUnencrypted;
constexpr int kTextHelpFile = 302;

}  // namespace

bool PlumeKestWnd::DispatchMenuCommand(TNotifyUI& msg) {
  CControlUI* sender = msg.pSender;
  const std::wstring& type = msg.sType;
  auto clicked = [&](const wchar_t* name) {
    return type == L"click" && sender != nullptr && UiEqualsNoCase(sender->GetName(), name);
  };
  if (type == L"click" && sender != nullptr && sender == m_menuBtn) {
    (void)OpenMenu<CKestSysMenuWnd>(sender, ClientToScreen(msg.ptMouse));
  } else if (type == L"menu") {
    // Only the file list has a menu.
    if (sender != nullptr && UiEqualsNoCase(sender->GetName(), L"filelist")) {
      (void)OpenMenu<CKestListMenuWnd>(sender, ClientToScreen(msg.ptMouse));
    }
  } else if (clicked(L"BtnDetailSet")) {
    (void)OpenDialog<DetailPage>(*this, L"DetailDialog");
  } else if (clicked(L"BtnMore")) {
    (void)OpenDialog<OutDetailPage>(*this, L"MoreSetDialog", true,
                                    [](OutDetailPage& page) { page.FillPasswordOptions(); });
  } else if (type == L"menu_Help") {
    OpenHelp();
  } else if (type == L"menu_Decrypt") {
    OpenPasswordDialog();
  } else if (type == L"menu_FileInfo") {
    OpenDocumentProperties();
  } else if (type == L"menu_About") {
    (void)OpenDialog<KestAboutDialog>(*this, L"AboutDialog");
  } else if (type == L"menu_Language") {
    // A rebuilt window empties the file list, which a run must keep.
    if (m_isRunning == 0 && !m_engine.run_active) (void)OpenDialog<Kestlanguage>(*this, L"Kestlanguage");
  } else {
    return false;
  }
  return true;
}

void PlumeKestWnd::OpenHelp() {
  std::wstring path =
      quillmark::platform::WithTrailingSeparator(CPaintManagerUI::GetInstancePath()) + LocalText(kTextHelpFile);
  m_services.OpenDocument(m_hWnd, path);
}

// Returns a copy of the entry, so the callers' tests and what they read from it do not shift if
// the list changes meanwhile. Empty without a selection.
std::optional<quillmark::FileEntry> PlumeKestWnd::SelectedEntry() const {
  int selection = Selection();
  if (selection < 0) return std::nullopt;
  return m_engine.files.At(static_cast<size_t>(selection));
}

void PlumeKestWnd::OpenPasswordDialog() {
  std::optional<quillmark::FileEntry> entry = SelectedEntry();
  if (!entry) return;
  if (entry->encrypt_state == LocalText(kUnencrypted) || entry->encrypt_state == LocalText(kDecrypted)) {
    m_services.ShowMessage(m_hWnd, quillmark::text::kNoNeedToDecrypt, kTitleNotice, quillmark::platform::kStyleOk);
    return;
  }
  // The main window stays usable beside it.
  (void)OpenDialog<PWPage>(*this, L"PasswordDialog", false);
}

void PlumeKestWnd::OpenDocumentProperties() {
  std::optional<quillmark::FileEntry> entry = SelectedEntry();
  if (!entry) return;
  if (entry->encrypt_state != LocalText(kUnencrypted) && entry->doc_password.empty()) {
    m_services.ShowMessage(nullptr, quillmark::text::kDecryptFirst, kTitleNotice, quillmark::platform::kStyleOk);
    return;
  }
  (void)OpenDialog<DocinfoPage>(*this, L"FileInfoDialog");
}
