#include "engine/encoding/encoding_choice.h"

#include <cstring>

#include "engine/platform/code_page.h"

namespace quillmark {

namespace {

// The order matters: kUtf8Item is position 2 of this list, and ByteOrderOffered relies on it.
const wchar_t* const kUnicode[] = {L"ISO-10646-UCS-2", L"ISO-10646-UCS-4", L"UTF-8", L"UTF-16"};
const wchar_t* const kSimplifiedChinese[] = {L"ChineseGBK", L"GB18030"};
const wchar_t* const kTraditionalChinese[] = {L"ChineseBIG5"};
// kDefaultEncodingItem counts into this list: item 4 is "Shift_JIS".
const wchar_t* const kJapanese[] = {L"EUC-JP",    L"EUC-JP-FIX",     L"WINDOWS31J",       L"ISO-2022-JP",
                                    L"Shift_JIS", L"Shift_JIS-2004", L"ISO-2022-JP-2004", L"EUC-JIS-2004"};
const wchar_t* const kEnglish[] = {L"ISO-8859-1"};
const wchar_t* const kKorean[] = {L"KoreanKSC"};

struct EncodingGroup {
    std::span<const wchar_t* const> encodings;
    const char* language_name;
};

const EncodingGroup kGroups[kEncodingGroupCount] = {
    {kUnicode, "Japanese"},
    {kSimplifiedChinese, "Simplified Chinese"},
    {kTraditionalChinese, "Traditional Chinese"},
    {kJapanese, "Japanese"},
    {kEnglish, "English"},
    {kKorean, "Korean"},
};

// Both -1 and 6 give the Unicode row.
const EncodingGroup& GroupOrUnicode(int group) {
    return group >= 0 && group < kEncodingGroupCount ? kGroups[group] : kGroups[kUnicodeGroup];
}

}  // namespace

std::span<const wchar_t* const> EncodingsOfGroup(int group) { return GroupOrUnicode(group).encodings; }

const char* LanguageNameOfGroup(int group) { return GroupOrUnicode(group).language_name; }

bool ByteOrderOffered(int group, int encoding_item) { return group == kUnicodeGroup && encoding_item != kUtf8Item; }

// "Shift_JIS" gives group 3, item 4; "shift_jis" gives nothing, as case counts.
std::optional<EncodingPosition> FindEncoding(const std::wstring& name) {
    for (int group = 0; group < kEncodingGroupCount; ++group) {
        const auto encodings = kGroups[group].encodings;
        for (size_t item = 0; item < encodings.size(); ++item)
            if (name == encodings[item]) return EncodingPosition{group, static_cast<int>(item)};
    }
    return std::nullopt;
}

std::optional<ExtractOptions> MakeExtractOptions(const std::wstring& charset_name, int group, bool little_endian) {
    ExtractOptions options{};
    // The capacity includes the terminator, so copying size() + 1 bytes below stays within the
    // field. The name is not checked against the group.
    const auto charset = platform::ToSystemCodePage(charset_name, sizeof options.charset_name);
    if (!charset) return std::nullopt;
    std::memcpy(options.charset_name, charset->c_str(), charset->size() + 1);
    // Copies at most one byte less than the field holds; the last byte stays 0 from the
    // initialization, so the name is terminated even if cut.
    std::strncpy(options.language_name, LanguageNameOfGroup(group), sizeof options.language_name - 1);
    options.byte_order = little_endian ? 0 : 1;
    options.flags = QM_FLAG_FORM_1;
    options.embedded_options = 0;
    options.output_limit = QM_NO_OUTPUT_LIMIT;
    options.cell_separator = 0;
    return options;
}

}  // namespace quillmark
