// CdrEncodingNameForCode: numeric character-set codes (Windows code pages and
// the filter's source text code 2000) to the names the converter takes.
#include "contracts/caldrun.h"
#include "contracts/result_codes.h"

#include <cstring>

namespace {

struct CodeName {
    int32_t code;
    const char* name;
};

const CodeName kCodeNames[] = {
    {0, "ISO-8859-1"},  // the filter's source text codes: any but 2000 is Latin-1
    {2000, "WINDOWS31J"},  {932, "WINDOWS31J"},    {10000, "MACINTOSH"},       {28591, "ISO-8859-1"},
    {65001, "UTF-8"},      {1200, "UTF-16"},       {12000, "ISO-10646-UCS-4"}, {936, "ChineseGBK"},
    {54936, "GB18030"},    {950, "ChineseBIG5"},   {51949, "KoreanKSC"},       {20932, "EUC-JP"},
    {51932, "EUC-JP-FIX"}, {50220, "ISO-2022-JP"},
};

}  // namespace

extern "C" int32_t QM_CALL CdrEncodingNameForCode(int32_t code, char* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0) return QM_ERR_SYSTEM;
    buffer[0] = '\0';
    for (const CodeName& entry : kCodeNames) {
        if (entry.code != code) continue;
        size_t size = std::strlen(entry.name) + 1;
        if (size > static_cast<size_t>(capacity)) return QM_ERR_SYSTEM;
        std::memcpy(buffer, entry.name, size);
        return QM_OK;
    }
    return QM_ERR_NOT_SUPPORTED;
}
