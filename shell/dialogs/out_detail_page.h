#pragma once
// OutDetailPage: the more-settings dialog. The open and permission passwords
// are kept in the main window only, never on disk, and every run forgets them;
// the line-output option goes to the settings file.

#include <cstdint>

#include "shell/dialogs/kest_dialog.h"

class OutDetailPage final : public KestDialog {
 public:
  void SetupControls();
  // Shows the passwords the main window holds; called after SetupControls.
  void FillPasswordOptions();

  int32_t PermissionEnabled = 0;  // 1 while "OpOP" is selected
  int32_t OpenEnabled = 0;        // 1 while "OpUP" is selected

 protected:
  const wchar_t* QueryClassName() const override { return L"ChatDialog"; }
  const wchar_t* LayoutFileName() const override { return L"OutDetail.xml"; }
  const wchar_t* EnterButtonName() const override { return L"BtnStoreSet"; }
  const wchar_t* EscapeButtonName() const override { return L"btnCancel"; }
  void HandleNotify(TNotifyUI& msg) override;

 private:
  // A password, its confirmation and the group's label, switched on and off together.
  struct PasswordGroup {
    COptionUI* option = nullptr;
    CEditUI* password = nullptr;
    CEditUI* confirmation = nullptr;
    CControlUI* label = nullptr;
    int32_t* enabled = nullptr;
  };
  void SwitchGroup(PasswordGroup& group, bool on);
  void FillGroup(PasswordGroup& group, const std::wstring& stored);
  // The group's password into stored; false (the message shown) when it is refused.
  bool TakePassword(PasswordGroup& group, int emptyTextId, int differTextId, std::wstring& stored);
  void Save();

  PasswordGroup m_open;        // "OpUP", "EdUP", "EdConfirmUP", "Textcon1"
  PasswordGroup m_permission;  // "OpOP", "EdOP", "EdConfirmOP", "Textcon2"
  COptionUI* m_lineOut = nullptr;
};
