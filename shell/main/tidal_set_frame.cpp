/*
 * Turns the class name "TidalSet" into a container filled from "TidalSet.xml"; other names give
 * null.
 */
#include "shell/main/tidal_set_frame.h"

KestTidalSetFramUI::KestTidalSetFramUI() {
  CDialogBuilder builder;
  Add(builder.Create(L"TidalSet.xml"));
}

CControlUI* CPageBuilderCallbackEx::MakeCustomControl(std::wstring_view className) {
  return className == L"TidalSet" ? new KestTidalSetFramUI() : nullptr;
}
