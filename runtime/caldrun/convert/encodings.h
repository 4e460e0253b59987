// The character sets the converter reads and writes, looked up by name.
#ifndef QM_CALDRUN_CONVERT_ENCODINGS_H
#define QM_CALDRUN_CONVERT_ENCODINGS_H

#include "runtime/caldrun/convert/conversion_tables.h"

#include <cstdint>

namespace caldrun::convert {

// The value of each source set is also its CdrEncodingId.
enum class SourceSet : int32_t { Latin1 = 0, Windows31j = 1, Macintosh = 2 };

// How a target writes its characters.
enum class TargetForm : uint8_t {
    Ucs2,  // 2-byte units; every source character is in the BMP, so UTF-16 is the same
    Ucs4,  // 4-byte units
    Utf8,
    Table,  // the generated codes, with escape sequences for the ISO-2022 targets
};

struct TargetEncoding {
    const char* name;
    TargetForm form;
    const TargetCode* codes;          // per repertoire index; null for the Unicode forms
    const char* const* designations;  // the ISO-2022 targets only
};

// Names compare ignoring ASCII case; null for an unknown name or a null pointer.
[[nodiscard]] const TargetEncoding* FindTarget(const char* name);
[[nodiscard]] bool FindSource(const char* name, SourceSet& set);

}  // namespace caldrun::convert

#endif
