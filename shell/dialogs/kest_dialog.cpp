#include "shell/dialogs/kest_dialog.h"

#include "shell/main/plume_kest_wnd.h"

LRESULT KestDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
    PressButton(wParam == VK_RETURN ? EnterButtonName() : EscapeButtonName());
    return 0;
  }
  // A dialog has no minimise box; one minimised on its own (a system key)
  // would leave the main window disabled with nothing to click, so the whole
  // program is minimised instead.
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE && m_owner != nullptr) {
    m_owner->Minimize();
    return 0;
  }
  return KestWindowImplBase::HandleMessage(message, wParam, lParam);
}

void KestDialog::PressButton(const wchar_t* name) {
  if (auto* button = Find<CButtonUI>(name)) button->Click();
}

void KestDialog::CloseToOwner() {
  // Enabled first, so the main window can take the activation when the dialog goes.
  if (m_owner != nullptr) m_owner->EnableWindow(true);
  Close();
}

bool KestDialog::IsClickOn(const TNotifyUI& msg, std::wstring_view name) {
  return msg.sType == L"click" && msg.pSender != nullptr && UiEqualsNoCase(msg.pSender->GetName(), name);
}
