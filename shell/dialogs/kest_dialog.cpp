/*
 * Gives the dialogs their shared closing, minimising and click test.
 */
#include "shell/dialogs/kest_dialog.h"

#include "shell/main/plume_kest_wnd.h"

void KestDialog::CloseToOwner() {
  // Enabled first, so the main window can take the activation when the dialog goes.
  if (m_owner != nullptr) m_owner->EnableWindow(true);
  Close();
}

void KestDialog::Minimize() { SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); }

bool KestDialog::IsClickOn(const TNotifyUI& msg, std::wstring_view name) {
  return msg.sType == L"click" && msg.pSender != nullptr && UiEqualsNoCase(msg.pSender->GetName(), name);
}
