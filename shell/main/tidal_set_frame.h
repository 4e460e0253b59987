#pragma once
// The main layout's custom "TidalSet" frame: the encoding selectors, built
// from their own layout file into a container.

#include "toolkit/UIlib.h"

class KestTidalSetFramUI : public CContainerUI {
 public:
  // Stays empty when "TidalSet.xml" cannot be built.
  KestTidalSetFramUI();
  ~KestTidalSetFramUI() override = default;
};

// The builder callback of the main layout.
class CPageBuilderCallbackEx : public IDialogBuilderCallback {
 public:
  CControlUI* MakeCustomControl(std::wstring_view className) override;
};
