#pragma once
// Kestlanguage: switches the interface language while the program runs. The
// main window is rebuilt in the new skin, which empties its file list. The
// choice is not stored: the next start chooses the language again.

#include "shell/dialogs/kest_dialog.h"

class Kestlanguage final : public KestDialog {
 public:
  // Filled while its window is created.
  static constexpr bool kSetsUpWhileCreated = true;

 protected:
  const wchar_t* QueryClassName() const override { return L"LanguageChoose"; }
  const wchar_t* LayoutFileName() const override { return L"LanguageChoose.xml"; }
  const wchar_t* EnterButtonName() const override { return L"savebtn"; }
  const wchar_t* EscapeButtonName() const override { return L"cancelbtn"; }
  LRESULT OnWindowCreate(WPARAM wParam, LPARAM lParam, bool& handled) override;
  void HandleNotify(TNotifyUI& msg) override;

 private:
  void SetupControls();
  void Apply();

  CComboUI* m_languages = nullptr;  // "LanguageSel": Chinese, English, Japanese
};
