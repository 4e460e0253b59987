/*
 * Turns the encoding name a user types into the reader's own spelling with its group, code unit
 * size and byte order, and lists the names on offer with their aliases. ChooseEncoding lowers the
 * name, tries the reader's own spellings first and the alias table second, then asks FindEncoding
 * for the place. Both public functions read the same table, and neither keeps state between calls.
 */
#include "cli/encodings.h"

#include <algorithm>
#include <cwctype>

#include "engine/encoding/encoding_choice.h"

namespace quillmark::cli {

namespace {

// Big and Little come from an alias that says its byte order and override the caller's flag;
// Chosen lets the flag decide.
enum class Order { Chosen, Big, Little };

struct Alias {
    const wchar_t* alias;  // lower case
    const wchar_t* name;
    Order order;
};

// The second column must match the spelling in the encoding groups to the letter, because
// EncodingListing compares it without lowering; the first is compared with a lowered name.
const Alias kAliases[] = {
    {L"utf8", L"UTF-8", Order::Chosen},
    {L"utf-16le", L"UTF-16", Order::Little},
    {L"utf-16be", L"UTF-16", Order::Big},
    {L"utf16", L"UTF-16", Order::Chosen},
    {L"ucs-2", L"ISO-10646-UCS-2", Order::Chosen},
    {L"ucs2", L"ISO-10646-UCS-2", Order::Chosen},
    {L"ucs-2le", L"ISO-10646-UCS-2", Order::Little},
    {L"ucs-2be", L"ISO-10646-UCS-2", Order::Big},
    {L"ucs-4", L"ISO-10646-UCS-4", Order::Chosen},
    {L"ucs4", L"ISO-10646-UCS-4", Order::Chosen},
    {L"ucs-4le", L"ISO-10646-UCS-4", Order::Little},
    {L"ucs-4be", L"ISO-10646-UCS-4", Order::Big},
    {L"latin1", L"ISO-8859-1", Order::Chosen},
    {L"latin-1", L"ISO-8859-1", Order::Chosen},
    {L"iso8859-1", L"ISO-8859-1", Order::Chosen},
    {L"sjis", L"Shift_JIS", Order::Chosen},
    {L"shift-jis", L"Shift_JIS", Order::Chosen},
    {L"cp932", L"WINDOWS31J", Order::Chosen},
    {L"windows-31j", L"WINDOWS31J", Order::Chosen},
    {L"big5", L"ChineseBIG5", Order::Chosen},
    {L"gbk", L"ChineseGBK", Order::Chosen},
    {L"cp936", L"ChineseGBK", Order::Chosen},
    {L"euc-kr", L"KoreanKSC", Order::Chosen},
    {L"ksc5601", L"KoreanKSC", Order::Chosen},
    {L"eucjp", L"EUC-JP", Order::Chosen},
    {L"iso2022jp", L"ISO-2022-JP", Order::Chosen},
};

std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

// Needs the own spelling, not the typed one: "UTF-16" gives 2, but "utf-16" would fall through to
// 1.
int UnitSize(const std::wstring& name) {
    if (name == L"ISO-10646-UCS-4") return 4;
    return name == L"ISO-10646-UCS-2" || name == L"UTF-16" ? 2 : 1;
}

// The reader's own spelling of a name given in any case.
std::optional<std::wstring> OwnName(const std::wstring& lower) {
    for (int group = 0; group < kEncodingGroupCount; ++group)
        for (const wchar_t* name : EncodingsOfGroup(group))
            if (Lower(name) == lower) return std::wstring(name);
    return std::nullopt;
}

}  // namespace

std::optional<EncodingChoice> ChooseEncoding(const std::wstring& name, bool little_endian) {
    const std::wstring lower = Lower(name);
    Order order = Order::Chosen;
    std::optional<std::wstring> own = OwnName(lower);
    for (const Alias& alias : kAliases) {
        // A filled own also marks the search as over, so a reader's own name beats an alias and
        // keeps Order::Chosen.
        if (own || lower != alias.alias) continue;
        own = alias.name;
        order = alias.order;
    }
    if (!own) return std::nullopt;
    const auto position = FindEncoding(*own);
    if (!position) return std::nullopt;
    EncodingChoice choice;
    choice.name = *own;
    choice.group = position->group;
    choice.unit_size = UnitSize(*own);
    const bool ordered = ByteOrderOffered(position->group, position->item);
    // With little_endian true, utf-16be still gives false and utf16 gives true; where no byte
    // order is offered the result is false whatever was asked.
    choice.little_endian = ordered && (order == Order::Little || (order == Order::Chosen && little_endian));
    return choice;
}

std::vector<std::wstring> EncodingListing() {
    std::vector<std::wstring> lines;
    for (int group = 0; group < kEncodingGroupCount; ++group) {
        for (const wchar_t* name : EncodingsOfGroup(group)) {
            std::wstring line = name;
            std::wstring aliases;
            // Aliases keep their table order, so UTF-16 gets the line "UTF-16 (utf-16le, utf-16be,
            // utf16)".
            for (const Alias& alias : kAliases)
                if (std::wstring(alias.name) == name)
                    aliases += (aliases.empty() ? L"" : L", ") + std::wstring(alias.alias);
            if (!aliases.empty()) line += L" (" + aliases + L")";
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace quillmark::cli
