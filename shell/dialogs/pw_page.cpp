#include "shell/dialogs/pw_page.h"

void PWPage::SetupControls() {
  if (auto* input = Find<CEditUI>(L"inputpw")) input->SetPasswordMode(true);
}

void PWPage::HandleNotify(TNotifyUI& msg) {
  // The main window was left enabled; enabling it again does no harm.
  if (IsClickOn(msg, L"Cancel") || IsClickOn(msg, L"closebtn")) CloseToOwner();
}
