// Splits a description into lines of tokens: bare words, "quoted texts" with
// \r \n \t \\ \" \xHH escapes, and <hex bytes>. '#' outside a token starts a comment.
#ifndef QM_BUILDER_CLI_DESCRIPTION_LINES_H
#define QM_BUILDER_CLI_DESCRIPTION_LINES_H

#include <string>
#include <string_view>
#include <vector>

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

}  // namespace awbuilder

#endif
