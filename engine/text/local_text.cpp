/*
 * Looks up shown texts by id in the current language and wraps them as strings or message boxes.
 * The language and the table choice are shared atomics. SetUiLanguage alone does not change what
 * look-ups return: RefreshTextLangIdFromUiLanguage must carry the choice over to text_lang_id, or
 * SetTextLangId set it directly. LocalText and ShowLocalMessage go through LoadLocalText, while
 * LocalTextIn reads the compiled table directly.
 */
#include "engine/text/local_text.h"

#include <algorithm>
#include <atomic>
#include <cwchar>

#include "engine/platform/message_box.h"
#include "engine/text/compiled_text_table.h"
#include "engine/text/resource_text.h"

namespace quillmark::text {

namespace {

// Read by every worker thread, written by the window thread.
std::atomic<int> ui_language{0};
std::atomic<int> text_lang_id{0};
#if defined(_WIN32)
std::atomic<bool> use_resources{false};
#endif

constexpr int kTextsPerBlock = 16;
constexpr int kDefaultTitle = 190;

// The compiled table laid out like the platform's: a block of 16 ids exists
// when any of its ids has a text.
int LoadCompiledText(wchar_t* buffer, size_t capacity, int id, int lang_id) {
    const CompiledText* begin = kCompiledTexts;
    const CompiledText* end = kCompiledTexts + kCompiledTextCount;
    auto before = [](const CompiledText& row, std::pair<int, int> key) {
        return row.lang_id != key.first ? row.lang_id < key.first : row.id < key.second;
    };
    // Id 190 lies in the block 176 to 191. The first search finds the language's first row from
    // 176 on; if that row is past 191 or in another language, the block does not exist and the
    // buffer stays untouched.
    const int block_start = id / kTextsPerBlock * kTextsPerBlock;
    const CompiledText* row = std::lower_bound(begin, end, std::pair{lang_id, block_start}, before);
    if (row == end || row->lang_id != lang_id || row->id >= block_start + kTextsPerBlock) return 0;
    // The wanted row cannot come before the block's first one, so the search resumes there. Both
    // searches rely on the rows being sorted by language, then id.
    row = std::lower_bound(row, end, std::pair{lang_id, id}, before);
    const wchar_t* text = row != end && row->lang_id == lang_id && row->id == id ? row->text : L"";
    // Capacity must be at least 1, or the subtraction wraps round; LoadLocalText refuses 0 before
    // calling.
    const size_t length = std::min(std::wcslen(text), capacity - 1);
    std::copy(text, text + length, buffer);
    buffer[length] = L'\0';
    return 1;
}

}  // namespace

void SetUiLanguage(int language) { ui_language = language; }
int UiLanguage() { return ui_language; }

int LangIdOfUiLanguage(int language) {
    switch (language) {
        case 1: return kLangChinese;
        case 2: return kLangEnglish;
        case 3: return kLangJapanese;
        default: return 0;
    }
}

void SetTextLangId(int lang_id) { text_lang_id = lang_id; }
int TextLangId() { return text_lang_id; }

void RefreshTextLangIdFromUiLanguage() {
    // An unknown UI language also maps to 0 and so keeps the present text language.
    if (const int lang_id = LangIdOfUiLanguage(ui_language)) text_lang_id = lang_id;
}

#if defined(_WIN32)
void UseExecutableResources(bool use) { use_resources = use; }
#endif

int LoadLocalText(wchar_t* buffer, size_t capacity, int id) {
    if (buffer == nullptr || capacity == 0 || id < 0) return 0;
    // The fallback to English is made per look-up and not stored, so TextLangId still returns 0.
    const int lang_id = text_lang_id != 0 ? text_lang_id.load() : kLangEnglish;
#if defined(_WIN32)
    if (use_resources) return LoadResourceText(buffer, capacity, id, lang_id);
#endif
    return LoadCompiledText(buffer, capacity, id, lang_id);
}

std::wstring LocalTextIn(int id, int lang_id) {
    wchar_t buffer[260] = {};
    return LoadCompiledText(buffer, 260, id, lang_id) ? std::wstring(buffer) : std::wstring();
}

std::wstring LocalText(int id) {
    // Holds 259 characters and the terminator; a longer text is cut.
    wchar_t buffer[260] = {};
    return LoadLocalText(buffer, 260, id) ? std::wstring(buffer) : std::wstring();
}

int ShowLocalMessage(void* owner, int text_id, int title_id, unsigned style) {
    return platform::ShowSystemMessageBox(owner, LocalText(text_id),
                                          LocalText(title_id != 0 ? title_id : kDefaultTitle), style);
}

}  // namespace quillmark::text
