#pragma once
// KestAboutDialog: the About box, its text from the string table.

#include "shell/dialogs/kest_dialog.h"

class KestAboutDialog final : public KestDialog {
 public:
  // Filled while its window is created.
  static constexpr bool kSetsUpWhileCreated = true;

 protected:
  const wchar_t* QueryClassName() const override { return L"KestAboutDialog"; }
  const wchar_t* LayoutFileName() const override { return L"about_wnd.xml"; }
  const wchar_t* EnterButtonName() const override { return L"closebtn"; }
  const wchar_t* EscapeButtonName() const override { return L"closebtn"; }
  LRESULT OnWindowCreate(WPARAM wParam, LPARAM lParam, bool& handled) override;
  void HandleNotify(TNotifyUI& msg) override;

 private:
  void SetupControls();
};
