#include "builder/cli/description_lines.h"

#include <charconv>
#include <cstdlib>

#include "builder/document_builder.h"

namespace awbuilder {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class LineSplitter {
public:
    explicit LineSplitter(std::string_view line) : line_(line) {}

    // Gives false with a message when a token is malformed.
    bool Split(std::vector<Token>& tokens, std::string& message) {
        while (true) {
            while (at_ < line_.size() && IsSpace(line_[at_])) ++at_;
            if (at_ == line_.size() || line_[at_] == '#') return true;
            Token token;
            bool ok = true;
            if (line_[at_] == '"') {
                ok = QuotedText(token.value, message);
            } else if (line_[at_] == '<') {
                ok = HexText(token.value, message);
            } else {
                token.is_word = true;
                while (at_ < line_.size() && !IsSpace(line_[at_])) token.value += line_[at_++];
            }
            if (!ok) return false;
            tokens.push_back(std::move(token));
        }
    }

private:
    bool QuotedText(std::string& text, std::string& message) {
        for (++at_; at_ < line_.size(); ++at_) {
            const char c = line_[at_];
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            if (++at_ == line_.size()) break;
            switch (line_[at_]) {
                case 'r': text += '\r'; break;
                case 'n': text += '\n'; break;
                case 't': text += '\t'; break;
                case '\\': text += '\\'; break;
                case '"': text += '"'; break;
                case 'x': {
                    const int high = at_ + 1 < line_.size() ? HexDigit(line_[at_ + 1]) : -1;
                    const int low = at_ + 2 < line_.size() ? HexDigit(line_[at_ + 2]) : -1;
                    if (high < 0 || low < 0) {
                        message = "\\x needs two hex digits";
                        return false;
                    }
                    text += static_cast<char>(high * 16 + low);
                    at_ += 2;
                    break;
                }
                default: message = std::string("unknown escape \\") + line_[at_]; return false;
            }
        }
        message = "text not closed by \"";
        return false;
    }

    bool HexText(std::string& text, std::string& message) {
        const size_t end = line_.find('>', at_);
        if (end == std::string_view::npos) {
            message = "hex bytes not closed by >";
            return false;
        }
        const std::optional<Bytes> bytes = BytesFromHex(line_.substr(at_ + 1, end - at_ - 1));
        if (!bytes) {
            message = "malformed hex bytes";
            return false;
        }
        text.assign(bytes->begin(), bytes->end());
        at_ = end + 1;
        return true;
    }

    std::string_view line_;
    size_t at_ = 0;
};

}  // namespace

bool SplitDescription(std::string_view text, std::vector<DescriptionLine>& lines, std::string& error) {
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        DescriptionLine parsed{number, {}};
        std::string message;
        if (!LineSplitter(line).Split(parsed.tokens, message)) {
            error = "line " + std::to_string(number) + ": " + message;
            return false;
        }
        if (!parsed.tokens.empty()) lines.push_back(std::move(parsed));
    }
    return true;
}

std::string Joined(const DescriptionLine& line, size_t first) {
    std::string joined;
    for (size_t i = first; i < line.tokens.size(); ++i) joined += line.tokens[i].value;
    return joined;
}

bool ParseNumber(const std::string& word, uint64_t& value) {
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const char* first = word.data() + (hex ? 2 : 0);
    const char* last = word.data() + word.size();
    const auto [end, problem] = std::from_chars(first, last, value, hex ? 16 : 10);
    return problem == std::errc() && end == last && first != last;
}

bool ParseReal(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size();
}

}  // namespace awbuilder
