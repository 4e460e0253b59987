/*
 * Two passes over one language table pick the start-up interface: the settings text makes a first
 * choice, and a matching system locale then replaces it.
 */
#include "shell/app/start_language.h"

#include "toolkit/core/ui_text.h"

namespace {

struct LanguageRow {
  const wchar_t* settingsText;
  int localeId;
  int uiLanguage;
  const wchar_t* skinZip;
};

constexpr LanguageRow kLanguages[] = {
    {L"Chinese", 2052, 1, L"PlumeSkin+icon_cn.zip"},
    {L"English", 1033, 2, L"PlumeSkin+icon_en.zip"},
    {L"Japanese", 1041, 3, L"PlumeSkin+icon_jp.zip"},
};

}  // namespace

StartLanguage ChooseStartLanguage(const std::wstring& settingsText, int systemLocaleId) {
  StartLanguage chosen;
  for (const LanguageRow& row : kLanguages) {
    if (UiEqualsNoCase(settingsText, row.settingsText)) chosen = {row.uiLanguage, row.skinZip};
  }
  // Runs second so that the locale wins: "Japanese" in the settings with locale 1033 gives
  // language 2, while with locale 1036 it stays 3.
  for (const LanguageRow& row : kLanguages) {
    if (systemLocaleId == row.localeId) chosen = {row.uiLanguage, row.skinZip};
  }
  return chosen;
}

std::wstring SkinZipOfLanguage(int uiLanguage) {
  for (const LanguageRow& row : kLanguages) {
    if (row.uiLanguage == uiLanguage) return row.skinZip;
  }
  return L"PlumeSkin+icon_en.zip";
}
