/*
 * Turns the item picked in a combo into a new interface language. Applying sets the language
 * number, the skin archive and the text language together, and only then has the main window
 * reload, so that its rebuild finds all three in place.
 */
#include "shell/dialogs/kest_language.h"

#include "engine/text/local_text.h"
#include "shell/main/plume_kest_wnd.h"

namespace {

struct InterfaceLanguage {
  int uiLanguage;
  const wchar_t* skinArchive;
  int textLangId;
};
// By the item of "LanguageSel".
constexpr InterfaceLanguage kLanguages[] = {
    {1, L"PlumeSkin+icon_cn.zip", quillmark::text::kLangChinese},
    {2, L"PlumeSkin+icon_en.zip", quillmark::text::kLangEnglish},
    {3, L"PlumeSkin+icon_jp.zip", quillmark::text::kLangJapanese},
};

}  // namespace

LRESULT Kestlanguage::OnWindowCreate(WPARAM wParam, LPARAM lParam, bool& handled) {
  // The base class goes first, because SetupControls searches a layout that must exist by then.
  LRESULT result = KestDialog::OnWindowCreate(wParam, lParam, handled);
  SetupControls();
  return result;
}

// Always the first language, whatever the current one is.
void Kestlanguage::SetupControls() {
  m_languages = Find<CComboUI>(L"LanguageSel");
  if (m_languages != nullptr) m_languages->SelectItem(0);
}

void Kestlanguage::HandleNotify(TNotifyUI& msg) {
  if (IsClickOn(msg, L"savebtn")) Apply();
  else if (IsClickOn(msg, L"closebtn") || IsClickOn(msg, L"cancelbtn")) CloseToOwner();
}

void Kestlanguage::Apply() {
  const int item = m_languages != nullptr ? m_languages->GetCurSel() : -1;
  // Item 2 gives language 3 and the Japanese skin. Without a selection (-1) the language stays as
  // it is, and the reload below still runs.
  if (item >= 0 && item < static_cast<int>(std::size(kLanguages))) {
    const InterfaceLanguage& language = kLanguages[item];
    quillmark::text::SetUiLanguage(language.uiLanguage);
    CPaintManagerUI::SetResourceZip(language.skinArchive, true);
    quillmark::text::SetTextLangId(language.textLangId);
  }
  m_owner->PaintManager().ReloadAllImages();
  ShowWindow(false);
  // The main window rebuilds its layout in the new skin when the message arrives.
  m_owner->PostMessage(WM_RELOADSKIN, 0, 0);
  m_owner->ShowWindow(true);
  CloseToOwner();
}
