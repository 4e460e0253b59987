// Turns a help text (UTF-8, a few line forms below) into a Rich Text document,
// which Word and WordPad open under the .doc name the program asks the shell
// to open. Every character beyond ASCII is written as a Unicode escape, so
// the document reads the same whatever the reader's code page. ASCII is set in
// Arial and the rest in FONT (of the RTF character set CHARSET): a reader that
// substitutes a missing Far East face may take one without Latin letters.
//
//   make_help_document INPUT OUTPUT FONT CHARSET
//
// Line forms: "# " the title, "## " a heading, "1. " a numbered step,
// "- " a point of a list, an empty line nothing, anything else a paragraph.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The code points of a UTF-8 line; a malformed byte is kept as U+FFFD.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

void WriteUnit(std::string& out, std::uint16_t unit) {
    // \uN takes a signed 16-bit number; "?" is what readers without Unicode show.
    out += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "?";
}

std::string Escape(const std::string& utf8) {
    std::string out;
    bool inFarEastFont = false;
    for (char32_t cp : DecodeUtf8(utf8)) {
        const bool farEast = cp >= 0x80;
        if (farEast != inFarEastFont) {
            out += farEast ? "{\\f1 " : "}";
            inFarEastFont = farEast;
        }
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp >= 0x20 && cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            WriteUnit(out, static_cast<std::uint16_t>(cp));
        } else {
            cp -= 0x10000;
            WriteUnit(out, static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            WriteUnit(out, static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        }
    }
    if (inFarEastFont) out += "}";
    return out;
}

bool StartsWith(const std::string& line, const std::string& prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

// "12. " at the start of a line: the length of that marker, else 0.
size_t StepMarker(const std::string& line) {
    size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    return digits > 0 && StartsWith(line.substr(digits), ". ") ? digits + 2 : 0;
}

std::string Paragraph(const std::string& line) {
    if (StartsWith(line, "# ")) return "\\pard\\sa240\\b\\fs36 " + Escape(line.substr(2)) + "\\b0\\fs22\\par\n";
    if (StartsWith(line, "## ")) return "\\pard\\sb240\\sa120\\b\\fs26 " + Escape(line.substr(3)) + "\\b0\\fs22\\par\n";
    if (size_t marker = StepMarker(line)) {
        return "\\pard\\li567\\fi-340\\sa80 " + Escape(line.substr(0, marker - 1)) + "\\tab " +
               Escape(line.substr(marker)) + "\\par\n";
    }
    if (StartsWith(line, "- "))
        return "\\pard\\li567\\fi-340\\sa80 \\bullet\\tab " + Escape(line.substr(2)) + "\\par\n";
    return "\\pard\\sa120 " + Escape(line) + "\\par\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: make_help_document INPUT OUTPUT FONT CHARSET\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::string body;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) body += Paragraph(line);
    }
    std::ostringstream document;
    document << "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
             << "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset" << argv[4] << " " << argv[3]
             << ";}}\n"
             << "\\viewkind4\\f0\\fs22\n"
             << body << "}\n";
    std::ofstream out(argv[2], std::ios::binary);
    out << document.str();
    out.close();
    if (!out) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
