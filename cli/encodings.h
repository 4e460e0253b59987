// The output encodings by the names users type: any case, and the common
// aliases (utf8, latin1, sjis, cp932, big5, gbk, euc-kr, ucs-2 ...). A name
// with a byte order (utf-16le) sets it.
#ifndef QM_CLI_ENCODINGS_H
#define QM_CLI_ENCODINGS_H

#include <optional>
#include <string>
#include <vector>

namespace quillmark::cli {

struct EncodingChoice {
    std::wstring name;  // as the reader knows it: "UTF-16"
    int group = 0;
    bool little_endian = false;
    int unit_size = 1;  // bytes per code unit
};

// little_endian is --little-endian; a name that says its byte order wins.
[[nodiscard]] std::optional<EncodingChoice> ChooseEncoding(const std::wstring& name, bool little_endian);

// One line per encoding: its name and the aliases it takes.
[[nodiscard]] std::vector<std::wstring> EncodingListing();

}  // namespace quillmark::cli

#endif
