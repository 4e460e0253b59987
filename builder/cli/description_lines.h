// Splits a description into lines of tokens: bare words, "quoted texts" with
// \r \n \t \\ \" \xHH escapes, and <hex bytes>. '#' outside a token starts a comment.
#ifndef QM_BUILDER_CLI_DESCRIPTION_LINES_H
#define QM_BUILDER_CLI_DESCRIPTION_LINES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "builder/document_builder.h"

namespace awbuilder {

struct Token {
    std::string value;  // the word, or the bytes of a text
    bool is_word = false;
};

struct DescriptionLine {
    int number = 0;
    std::vector<Token> tokens;  // never empty
};

// Gives false and sets `error` on an unterminated text or bad escape or hex.
[[nodiscard]] bool SplitDescription(std::string_view text, std::vector<DescriptionLine>& lines, std::string& error);

inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
// The tokens from `first` on, one after the other.
std::string Joined(const DescriptionLine& line, size_t first);
// Decimal, or hexadecimal after "0x".
[[nodiscard]] bool ParseNumber(const std::string& word, uint64_t& value);
[[nodiscard]] bool ParseReal(const std::string& word, double& value);

}  // namespace awbuilder

#endif
