#pragma once
// PWPage: the password dialog of an encrypted document. It leaves the main
// window usable and keeps nothing: what is typed is not used.

#include "shell/dialogs/kest_dialog.h"

class PWPage final : public KestDialog {
 public:
  void SetupControls();

 protected:
  const wchar_t* QueryClassName() const override { return L"PWPage"; }
  const wchar_t* LayoutFileName() const override { return L"Password.xml"; }
  const wchar_t* EnterButtonName() const override { return L"okbtn"; }
  const wchar_t* EscapeButtonName() const override { return L"Cancel"; }
  void HandleNotify(TNotifyUI& msg) override;
};
