// Build-time tool: turns strings.tsv into the Windows resource script, the
// table compiled into the programs and the header of the ids the code names,
// so all of them always hold the same texts and numbers.
// It runs on the build machine (also in the cross build), so it uses nothing
// beyond the standard library.
//
//   generate_string_tables <strings.tsv> <out.rc> <out.cpp> <text_ids.h>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Language {
    int lang_id;
    const char* rc_language;  // primary and sub-language for the LANGUAGE statement
};

// Column order of the source file after the id.
const Language kLanguages[] = {
    {1033, "0x09, 0x01"},  // English (United States)
    {1041, "0x11, 0x01"},  // Japanese
    {2052, "0x04, 0x02"},  // Chinese (simplified)
};
constexpr int kLanguageCount = 3;

struct Row {
    int id;
    std::string name;  // empty: the code does not name it
    std::u32string texts[kLanguageCount];
};

[[nodiscard]] bool Fail(const std::string& where, const std::string& why) {
    std::fprintf(stderr, "strings: %s: %s\n", where.c_str(), why.c_str());
    return false;
}

// Decodes UTF-8 and the two escapes of the source file (\n and \\).
[[nodiscard]] bool DecodeText(const std::string& in, std::u32string& out, const std::string& where) {
    out.clear();
    for (size_t i = 0; i < in.size();) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (c == '\\') {
            if (i + 1 >= in.size()) return Fail(where, "a backslash ends the text");
            char e = in[i + 1];
            if (e == 'n') out.push_back(U'\n');
            else if (e == '\\') out.push_back(U'\\');
            else return Fail(where, std::string("unknown escape \\") + e);
            i += 2;
            continue;
        }
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= in.size()) return Fail(where, "not UTF-8");
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char t = static_cast<unsigned char>(in[i + k]);
            if ((t & 0xC0) != 0x80) return Fail(where, "not UTF-8");
            cp = (cp << 6) | (t & 0x3F);
        }
        if (cp < 0x20 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return Fail(where, "bad character");
        out.push_back(cp);
        i += extra + 1;
    }
    if (out.empty()) return Fail(where, "empty text");
    return true;
}

[[nodiscard]] bool ReadRows(const char* path, std::map<int, Row>& rows) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, "cannot open");
    std::string line;
    std::set<std::string> names;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::string where = std::string(path) + ":" + std::to_string(number);
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (fields.size() != 2 + kLanguageCount) return Fail(where, "expected an id, a name and three texts");
        Row row{};
        try {
            size_t used = 0;
            row.id = std::stoi(fields[0], &used);
            if (used != fields[0].size() || row.id < 0 || row.id > 65535) throw 0;
        } catch (...) {
            return Fail(where, "bad id");
        }
        if (fields[1] != "-") row.name = fields[1];
        for (char c : row.name)
            if (!std::isalnum(static_cast<unsigned char>(c))) return Fail(where, "a name is letters and digits");
        if (!row.name.empty() && !names.insert(row.name).second) return Fail(where, "name used twice");
        for (int k = 0; k < kLanguageCount; ++k)
            if (!DecodeText(fields[2 + k], row.texts[k], where)) return false;
        if (!rows.emplace(row.id, row).second) return Fail(where, "id used twice");
    }
    return true;
}

// A resource-script string of ASCII only: other characters as UTF-16 code
// units in four-digit escapes, so that no code page of the resource compiler
// is involved.
std::string RcLiteral(const std::u32string& text) {
    std::string out = "L\"";
    char buffer[16];
    auto unit = [&](unsigned value) {
        std::snprintf(buffer, sizeof buffer, "\\x%04X", value);
        out += buffer;
    };
    for (char32_t cp : text) {
        if (cp == U'"') out += "\"\"";
        else if (cp == U'\\') out += "\\\\";
        else if (cp == U'\n') out += "\\n";
        else if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x10000) unit(static_cast<unsigned>(cp));
        else {
            unit(0xD800 + ((static_cast<unsigned>(cp) - 0x10000) >> 10));
            unit(0xDC00 + ((static_cast<unsigned>(cp) - 0x10000) & 0x3FF));
        }
    }
    return out + "\"";
}

// A wide C++ literal made of ASCII only, so the compiler's source character
// set does not matter.
std::string CppLiteral(const std::u32string& text) {
    std::string out = "L\"";
    char buffer[16];
    for (char32_t cp : text) {
        if (cp == U'"') out += "\\\"";
        else if (cp == U'\\') out += "\\\\";
        else if (cp == U'\n') out += "\\n";
        else if (cp == U'?') out += "\\?";
        else if (cp < 0x80) out += static_cast<char>(cp);
        else {
            std::snprintf(buffer, sizeof buffer, cp < 0x10000 ? "\\u%04X" : "\\U%08X", static_cast<unsigned>(cp));
            out += buffer;
        }
    }
    return out + "\"";
}

[[nodiscard]] bool WriteFile(const char* path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) return Fail(path, "cannot write");
    return true;
}

std::string MakeResourceScript(const std::map<int, Row>& rows) {
    std::string rc = "// Generated from resources/strings/strings.tsv; edit that file instead.\n";
    for (int k = 0; k < kLanguageCount; ++k) {
        rc += "\nLANGUAGE " + std::string(kLanguages[k].rc_language) + "\nSTRINGTABLE\nBEGIN\n";
        for (const auto& [id, row] : rows) rc += "    " + std::to_string(id) + ", " + RcLiteral(row.texts[k]) + "\n";
        rc += "END\n";
    }
    return rc;
}

// Rows sorted by language, then id, which is the order the look-up relies on.
std::string MakeCompiledTable(const std::map<int, Row>& rows) {
    std::string cpp =
        "// Generated from resources/strings/strings.tsv; edit that file instead.\n"
        "#include \"engine/text/compiled_text_table.h\"\n\n"
        "namespace quillmark::text {\n\n"
        "const CompiledText kCompiledTexts[] = {\n";
    int sorted[kLanguageCount] = {0, 1, 2};
    for (int a = 0; a < kLanguageCount; ++a)
        for (int b = a + 1; b < kLanguageCount; ++b)
            if (kLanguages[sorted[b]].lang_id < kLanguages[sorted[a]].lang_id) std::swap(sorted[a], sorted[b]);
    for (int k : sorted)
        for (const auto& [id, row] : rows)
            cpp += "    {" + std::to_string(kLanguages[k].lang_id) + ", " + std::to_string(id) + ", " +
                   CppLiteral(row.texts[k]) + "},\n";
    cpp +=
        "};\n\nconst size_t kCompiledTextCount = sizeof(kCompiledTexts) / sizeof(kCompiledTexts[0]);\n\n"
        "}  // namespace quillmark::text\n";
    return cpp;
}

std::string MakeIdHeader(const std::map<int, Row>& rows) {
    std::string h =
        "// Generated from resources/strings/strings.tsv; edit that file instead.\n"
        "// The ids of the texts the code names.\n"
        "#ifndef QM_ENGINE_TEXT_TEXT_IDS_H\n#define QM_ENGINE_TEXT_TEXT_IDS_H\n\n"
        "namespace quillmark::text {\n\n";
    for (const auto& [id, row] : rows)
        if (!row.name.empty()) h += "inline constexpr int k" + row.name + " = " + std::to_string(id) + ";\n";
    return h + "\n}  // namespace quillmark::text\n\n#endif\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: generate_string_tables <strings.tsv> <out.rc> <out.cpp> <text_ids.h>\n");
        return 2;
    }
    std::map<int, Row> rows;
    if (!ReadRows(argv[1], rows)) return 1;
    if (!WriteFile(argv[2], MakeResourceScript(rows))) return 1;
    if (!WriteFile(argv[3], MakeCompiledTable(rows))) return 1;
    if (!WriteFile(argv[4], MakeIdHeader(rows))) return 1;
    return 0;
}
