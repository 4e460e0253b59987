#pragma once
// DetailPage: the encoding-settings dialog. It stores the encoding group and
// the encoding that the main window selects at its next start or language
// change; the main window's own selectors are left as they are.

#include "shell/dialogs/kest_dialog.h"

class DetailPage final : public KestDialog {
 public:
  void SetupControls();

 protected:
  const wchar_t* QueryClassName() const override { return L"DetailPage"; }
  const wchar_t* LayoutFileName() const override { return L"kestsetstate3.xml"; }
  const wchar_t* EnterButtonName() const override { return L"savebtn"; }
  const wchar_t* EscapeButtonName() const override { return L"cancelbtn"; }
  void HandleNotify(TNotifyUI& msg) override;

 private:
  void Save();

  CComboUI* m_encodings = nullptr;  // "ComboUI1"
  CComboUI* m_groups = nullptr;     // "ComboUI2"
};
