/*
 * Turns encoding names into the entries that drive a conversion. Targets and sources have separate
 * tables, each searched from the top with a comparison that ignores ASCII case. A target lookup
 * returns a pointer into static storage, so a converter record can keep it without owning
 * anything.
 */
#include "runtime/caldrun/convert/encodings.h"

namespace caldrun::convert {
namespace {

// A target whose codes use a charset other than 0 needs designations, because the writer looks up
// its escape sequences there; a Table row needs codes. The two UCS-2 rows differ in name only.
const TargetEncoding kTargets[] = {
    {"ISO-10646-UCS-2", TargetForm::Ucs2, nullptr, nullptr},
    {"UTF-16", TargetForm::Ucs2, nullptr, nullptr},
    {"ISO-10646-UCS-4", TargetForm::Ucs4, nullptr, nullptr},
    {"UTF-8", TargetForm::Utf8, nullptr, nullptr},
    {"ChineseGBK", TargetForm::Table, kChineseGbkCodes, nullptr},
    {"GB18030", TargetForm::Table, kGb18030Codes, nullptr},
    {"ChineseBIG5", TargetForm::Table, kChineseBig5Codes, nullptr},
    {"KoreanKSC", TargetForm::Table, kKoreanKscCodes, nullptr},
    {"EUC-JP", TargetForm::Table, kEucJpCodes, nullptr},
    {"EUC-JP-FIX", TargetForm::Table, kEucJpFixCodes, nullptr},
    {"EUC-JIS-2004", TargetForm::Table, kEucJis2004Codes, nullptr},
    {"WINDOWS31J", TargetForm::Table, kWindows31jCodes, nullptr},
    {"Shift_JIS", TargetForm::Table, kShiftJisCodes, nullptr},
    {"Shift_JIS-2004", TargetForm::Table, kShiftJis2004Codes, nullptr},
    {"ISO-2022-JP", TargetForm::Table, kIso2022JpCodes, kIso2022JpDesignations},
    {"ISO-2022-JP-2004", TargetForm::Table, kIso2022Jp2004Codes, kIso2022Jp2004Designations},
    {"ISO-8859-1", TargetForm::Table, kIso8859_1Codes, nullptr},
    {"MACINTOSH", TargetForm::Table, kMacintoshCodes, nullptr},
};

struct SourceName {
    const char* name;
    SourceSet set;
};

// The id comes from the enum value, not from the row position, so rows can be reordered.
const SourceName kSources[] = {
    {"ISO-8859-1", SourceSet::Latin1},
    {"WINDOWS31J", SourceSet::Windows31j},
    {"MACINTOSH", SourceSet::Macintosh},
};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

[[nodiscard]] bool SameNameIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (LowerAscii(*a) != LowerAscii(*b)) return false;
    // True only if both names ended together: "EUC-JP" against "EUC-JP-FIX" leaves the loop with
    // '\0' against '-' and does not match.
    return *a == *b;
}

}  // namespace

const TargetEncoding* FindTarget(const char* name) {
    if (name == nullptr) return nullptr;
    for (const TargetEncoding& target : kTargets)
        if (SameNameIgnoringCase(target.name, name)) return &target;
    return nullptr;
}

// On failure set is left untouched, so callers may read it only after a true result.
bool FindSource(const char* name, SourceSet& set) {
    if (name == nullptr) return false;
    for (const SourceName& source : kSources) {
        if (SameNameIgnoringCase(source.name, name)) {
            set = source.set;
            return true;
        }
    }
    return false;
}

}  // namespace caldrun::convert
