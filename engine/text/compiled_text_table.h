// The string tables compiled into the programs, generated at build time from
// resources/strings/strings.tsv. Rows are sorted by language id, then text id.
#ifndef QM_ENGINE_TEXT_COMPILED_TEXT_TABLE_H
#define QM_ENGINE_TEXT_COMPILED_TEXT_TABLE_H

#include <cstddef>

namespace quillmark::text {

struct CompiledText {
    int lang_id;
    int id;
    const wchar_t* text;
};

extern const CompiledText kCompiledTexts[];
extern const size_t kCompiledTextCount;

}  // namespace quillmark::text

#endif
