// Every shown text is a string-table id looked up in the current language.
#ifndef QM_ENGINE_TEXT_LOCAL_TEXT_H
#define QM_ENGINE_TEXT_LOCAL_TEXT_H

#include <cstddef>
#include <string>

namespace quillmark::text {

// String-table language ids.
inline constexpr int kLangChinese = 2052;
inline constexpr int kLangEnglish = 1033;
inline constexpr int kLangJapanese = 1041;

// UiLanguage: 0 none chosen, 1 Chinese, 2 English, 3 Japanese.
void SetUiLanguage(int language);
[[nodiscard]] int UiLanguage();
// The string-table language of a UiLanguage, 0 for none.
[[nodiscard]] int LangIdOfUiLanguage(int language);

// TextLangId: the language of every look-up. 0 (nothing chosen yet) reads
// the English table.
void SetTextLangId(int lang_id);
[[nodiscard]] int TextLangId();
// What worker threads do first so that their messages use the current
// language; a UiLanguage of 0 leaves TextLangId as it is.
void RefreshTextLangIdFromUiLanguage();

#if defined(_WIN32)
// The window program reads the string tables of its own resources; everything
// else reads the compiled-in table.
void UseExecutableResources(bool use);
#endif

// Copies text `id` of the current language into buffer (at most capacity - 1
// characters, always terminated) and returns 1; returns 0 and leaves the
// buffer untouched when the table has no block for the id. An id missing from
// an existing block gives the empty text, as the platform's string tables do.
[[nodiscard]] int LoadLocalText(wchar_t* buffer, size_t capacity, int id);

// The text with capacity 260, empty when missing.
[[nodiscard]] std::wstring LocalText(int id);
// The text of the compiled table in the language given, whatever the
// current one.
[[nodiscard]] std::wstring LocalTextIn(int id, int lang_id);

// A modal message box with text and title from the tables (title 0 means 190,
// "Wrong"); owner is the owning window's handle or null. Returns the answer.
int ShowLocalMessage(void* owner, int text_id, int title_id, unsigned style);

}  // namespace quillmark::text

#endif
