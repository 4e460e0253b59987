#pragma once
// DocinfoPage: the summary properties of the selected document, asked of the
// dispatcher once while the dialog opens and shown one label per property.

#include "shell/dialogs/kest_dialog.h"

class DocinfoPage final : public KestDialog {
 public:
  void SetupControls();

 protected:
  const wchar_t* QueryClassName() const override { return L"FileInfoDialog"; }
  const wchar_t* LayoutFileName() const override { return L"FileInfo.xml"; }
  const wchar_t* EnterButtonName() const override { return L"btnOK"; }
  const wchar_t* EscapeButtonName() const override { return L"btnclose"; }
  void HandleNotify(TNotifyUI& msg) override;

 private:
  void ShowProperties();
};
