// The output encoding: a group chosen in "ComboUI2", one of its encodings in
// "ComboUI1", and for Unicode encodings other than UTF-8 the byte order.
#ifndef QM_ENGINE_ENCODING_ENCODING_CHOICE_H
#define QM_ENGINE_ENCODING_ENCODING_CHOICE_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "contracts/records.h"

namespace quillmark {

inline constexpr int kEncodingGroupCount = 6;
inline constexpr int kUnicodeGroup = 0;
inline constexpr int kUtf8Item = 2;  // of the Unicode group
// Without a settings file: group 3 (Japanese) and its item 4, "Shift_JIS".
inline constexpr int kDefaultGroup = 3;
inline constexpr int kDefaultEncodingItem = 4;

// The encodings a group offers, in the order of "ComboUI1"; a group number
// outside the six gives the Unicode list.
[[nodiscard]] std::span<const wchar_t* const> EncodingsOfGroup(int group);
// The language name a run passes for the group ("Japanese" for any other).
[[nodiscard]] const char* LanguageNameOfGroup(int group);
// The byte-order options are offered only for Unicode other than UTF-8.
[[nodiscard]] bool ByteOrderOffered(int group, int encoding_item);

// The group and item of an encoding name (exact), for callers that name the
// encoding instead of choosing it; the first group that lists it.
struct EncodingPosition {
    int group;
    int item;
};
[[nodiscard]] std::optional<EncodingPosition> FindEncoding(const std::wstring& name);

// The options every document of a run receives; nothing when the charset
// name does not fit its field in the system code page.
[[nodiscard]] std::optional<ExtractOptions> MakeExtractOptions(const std::wstring& charset_name, int group,
                                                               bool little_endian);

}  // namespace quillmark

#endif
