#pragma once
// The interface language at start-up: the system's default locale decides
// when it is English, Japanese or simplified Chinese; otherwise the working
// folder's settings file may name one.

#include <string>

struct StartLanguage {
  int uiLanguage = 0;    // 0 none, 1 Chinese, 2 English, 3 Japanese
  std::wstring skinZip;  // the archive to select
};

// settingsText is LanguageVersion/Language ("NO" when absent).
StartLanguage ChooseStartLanguage(const std::wstring& settingsText, int systemLocaleId);

// The archive of a language number; the English one when none was chosen, so
// the window always has a layout to show.
std::wstring SkinZipOfLanguage(int uiLanguage);
