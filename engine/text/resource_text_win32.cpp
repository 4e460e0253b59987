/*
 * Copies one text out of the string-table blocks in the running executable's own resources.
 */
#include <windows.h>

#include <algorithm>

#include "engine/text/resource_text.h"

namespace quillmark::text {

// A block holds 16 entries, each a 16-bit length and that many characters.
int LoadResourceText(wchar_t* buffer, size_t capacity, int id, int lang_id) {
    HMODULE module = GetModuleHandleW(nullptr);
    // Blocks are numbered from 1: id 190 is in block 12, at entry 14.
    HRSRC block = FindResourceExW(module, MAKEINTRESOURCEW(6) /* RT_STRING */, MAKEINTRESOURCEW(id / 16 + 1),
                                  static_cast<WORD>(lang_id));
    if (block == nullptr || SizeofResource(module, block) <= 2) return 0;
    HGLOBAL loaded = LoadResource(module, block);
    const auto* entry = loaded != nullptr ? static_cast<const WCHAR*>(LockResource(loaded)) : nullptr;
    if (entry == nullptr) return 0;
    // Entries vary in length, so they are walked one by one; an empty entry still takes one unit
    // for its length.
    for (int skip = id % 16; skip > 0; --skip) entry += 1 + *entry;
    const size_t length = std::min<size_t>(*entry, capacity - 1);
    std::copy(entry + 1, entry + 1 + length, buffer);
    buffer[length] = L'\0';
    return 1;
}

}  // namespace quillmark::text
