// Host build tool: writes the converter's tables (see conversion_tables.h)
// from this machine's iconv. It always runs on the build machine, also for
// the Windows cross build, so both builds get the very same tables.
//
// Usage: generate_tables <output.cpp>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// This host tool is built without the project's include paths.
#include "../../../../contracts/shift_jis.h"

namespace {

constexpr uint16_t kUndefinedByte = 0xFFFF;
constexpr uint16_t kLeadByte = 0xFFFE;
constexpr int kFirstLeadByte = 0x80;  // the pair table's first row; lead bytes proper start at 0x81
constexpr int kFirstTrailByte = 0x40;
constexpr int kLastTrailByte = 0xFC;

// Also the rows without characters (0x85, 0x86, 0xEB ...) are lead bytes, so
// that an undefined pair becomes one substitution and its trail byte is not
// read as an ASCII character.
bool IsShiftJisLeadByte(int byte) { return QmIsWindows31jLeadByte(static_cast<unsigned int>(byte)) != 0; }

struct TargetSpec {
    const char* symbol;
    const char* iconv_name;
    const char* designations_symbol;  // null for stateless targets
    // JIS X 0213:2004 designates plane 1 with final byte 'Q' where the 2000
    // edition (iconv's ISO-2022-JP-3) uses 'O'; the codes are the same.
    const char* designation_from;
    const char* designation_to;
};

const TargetSpec kTargets[] = {
    {"kIso8859_1Codes", "ISO-8859-1", nullptr, nullptr, nullptr},
    {"kWindows31jCodes", "WINDOWS-31J", nullptr, nullptr, nullptr},
    {"kMacintoshCodes", "MACINTOSH", nullptr, nullptr, nullptr},
    {"kChineseGbkCodes", "CP936", nullptr, nullptr, nullptr},
    {"kGb18030Codes", "GB18030", nullptr, nullptr, nullptr},
    {"kChineseBig5Codes", "CP950", nullptr, nullptr, nullptr},
    {"kKoreanKscCodes", "EUC-KR", nullptr, nullptr, nullptr},
    {"kEucJpCodes", "EUC-JP", nullptr, nullptr, nullptr},
    {"kEucJpFixCodes", "EUC-JP-MS", nullptr, nullptr, nullptr},
    {"kShiftJisCodes", "SHIFT_JIS", nullptr, nullptr, nullptr},
    {"kShiftJis2004Codes", "SHIFT_JISX0213", nullptr, nullptr, nullptr},
    {"kEucJis2004Codes", "EUC-JISX0213", nullptr, nullptr, nullptr},
    {"kIso2022JpCodes", "ISO-2022-JP", "kIso2022JpDesignations", nullptr, nullptr},
    {"kIso2022Jp2004Codes", "ISO-2022-JP-3", "kIso2022Jp2004Designations", "\x1b$(O", "\x1b$(Q"},
};

const char kAsciiDesignation[] = "\x1b(B";

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "generate_tables: %s\n", why.c_str());
    std::exit(1);
}

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) Fail(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The whole output for input, with the shift state returned to its start;
    // nothing when iconv refuses the input.
    std::optional<std::string> Run(const std::string& input) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string in = input;
        char out[64];
        char* in_pointer = in.data();
        size_t in_left = in.size();
        char* out_pointer = out;
        size_t out_left = sizeof out;
        if (iconv(cd_, &in_pointer, &in_left, &out_pointer, &out_left) == static_cast<size_t>(-1)) return std::nullopt;
        if (iconv(cd_, nullptr, nullptr, &out_pointer, &out_left) == static_cast<size_t>(-1)) return std::nullopt;
        return std::string(out, out_pointer);
    }

private:
    iconv_t cd_;
};

std::string CodePointAsUcs4(uint32_t code_point) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(code_point >> (24 - 8 * i));
    return bytes;
}

// The one character a source byte sequence decodes to, if it is exactly one.
std::optional<uint32_t> DecodeOne(Converter& decoder, const std::string& bytes) {
    std::optional<std::string> ucs4 = decoder.Run(bytes);
    if (!ucs4 || ucs4->size() != 4) return std::nullopt;
    uint32_t code_point = 0;
    for (unsigned char byte : *ucs4) code_point = code_point << 8 | byte;
    return code_point;
}

struct SourceTables {
    std::vector<uint32_t> latin1, macintosh, windows31j_bytes;  // code point or marker
    std::vector<std::vector<uint32_t>> windows31j_pairs;        // [lead - 0x80][trail - 0x40]
};

constexpr uint32_t kNoCodePoint = 0xFFFFFFFF;
constexpr uint32_t kLeadMarker = 0xFFFFFFFE;

std::vector<uint32_t> DecodeSingleBytes(const char* name) {
    Converter decoder("UCS-4BE", name);
    std::vector<uint32_t> table(256);
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = DecodeOne(decoder, std::string(1, static_cast<char>(byte))).value_or(kNoCodePoint);
    return table;
}

SourceTables DecodeSources() {
    SourceTables tables;
    tables.latin1 = DecodeSingleBytes("ISO-8859-1");
    tables.macintosh = DecodeSingleBytes("MACINTOSH");
    tables.windows31j_bytes = DecodeSingleBytes("WINDOWS-31J");
    Converter decoder("UCS-4BE", "WINDOWS-31J");
    tables.windows31j_pairs.assign(256 - kFirstLeadByte,
                                   std::vector<uint32_t>(kLastTrailByte - kFirstTrailByte + 1, kNoCodePoint));
    for (int lead = kFirstLeadByte; lead < 256; ++lead) {
        for (int trail = kFirstTrailByte; trail <= kLastTrailByte; ++trail) {
            std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            std::optional<uint32_t> code_point = DecodeOne(decoder, pair);
            if (!code_point) continue;
            if (!IsShiftJisLeadByte(lead)) Fail("a Shift-JIS pair outside the lead byte ranges");
            tables.windows31j_pairs[lead - kFirstLeadByte][trail - kFirstTrailByte] = *code_point;
        }
        if (!IsShiftJisLeadByte(lead)) continue;
        if (tables.windows31j_bytes[lead] != kNoCodePoint) Fail("a Shift-JIS lead byte is also a character");
        tables.windows31j_bytes[lead] = kLeadMarker;
    }
    return tables;
}

std::vector<uint32_t> CollectRepertoire(const SourceTables& sources) {
    std::vector<uint32_t> all;
    auto add = [&all](const std::vector<uint32_t>& table) {
        for (uint32_t code_point : table)
            if (code_point != kNoCodePoint && code_point != kLeadMarker) all.push_back(code_point);
    };
    add(sources.latin1);
    add(sources.macintosh);
    add(sources.windows31j_bytes);
    for (const auto& row : sources.windows31j_pairs) add(row);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (uint32_t i = 0; i <= 0xFF; ++i)
        if (all[i] != i) Fail("the repertoire does not start with U+0000 to U+00FF");
    if (all.back() > 0xFFFF) Fail("a source character lies outside the Basic Multilingual Plane");
    if (all.size() >= kLeadByte) Fail("repertoire too large for 16-bit indices");
    return all;
}

struct TargetEntry {
    int length = 0;
    int charset = 0;
    std::string bytes;
};

// Splits the output of one character of a stateful target into the escape
// sequence that designates its set and the character's own bytes. ASCII,
// the escape character included, passes through in the initial state.
TargetEntry SplitDesignation(uint32_t code_point, const std::string& output, const TargetSpec& target,
                             std::vector<std::string>& designations) {
    const std::string reset = kAsciiDesignation;
    if (code_point < 0x80 && output == std::string(1, static_cast<char>(code_point))) return {1, 0, output};
    if (output.empty() || output[0] != '\x1b') Fail("a character outside ASCII without a designation");
    size_t end = 1;
    while (end < output.size() && output[end] >= 0x20 && output[end] <= 0x2F) ++end;
    if (end >= output.size()) Fail("truncated escape sequence");
    std::string designation = output.substr(0, end + 1);
    std::string rest = output.substr(end + 1);
    if (rest.size() < reset.size() || rest.compare(rest.size() - reset.size(), reset.size(), reset) != 0)
        Fail("a character does not end with the return to ASCII");
    rest.resize(rest.size() - reset.size());
    if (target.designation_from != nullptr && designation == target.designation_from)
        designation = target.designation_to;
    auto found = std::find(designations.begin(), designations.end(), designation);
    if (found == designations.end()) found = designations.insert(designations.end(), designation);
    return {static_cast<int>(rest.size()), static_cast<int>(found - designations.begin()), rest};
}

std::string Hex(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

std::string EscapedString(const std::string& bytes) {
    std::string text = "\"";
    for (unsigned char byte : bytes) {
        char piece[8];
        if (byte < 0x20 || byte == '"' || byte == '\\') std::snprintf(piece, sizeof piece, "\\x%02X\"\"", byte);
        else std::snprintf(piece, sizeof piece, "%c", byte);
        text += piece;
    }
    return text + "\"";
}

void WriteTarget(std::ofstream& out, const TargetSpec& target, const std::vector<uint32_t>& repertoire) {
    Converter encoder(target.iconv_name, "UCS-4BE");
    std::vector<std::string> designations{kAsciiDesignation};
    out << "\nconst TargetCode " << target.symbol << "[] = {  // iconv " << target.iconv_name << "\n";
    for (uint32_t code_point : repertoire) {
        std::optional<std::string> output = encoder.Run(CodePointAsUcs4(code_point));
        TargetEntry entry;
        if (output && target.designations_symbol != nullptr)
            entry = SplitDesignation(code_point, *output, target, designations);
        else if (output) entry = {static_cast<int>(output->size()), 0, *output};
        if (entry.length > 4) Fail(std::string("character longer than 4 bytes in ") + target.iconv_name);
        if (code_point == '?' && (entry.length != 1 || entry.charset != 0 || entry.bytes[0] != '?'))
            Fail(std::string("no ASCII question mark in ") + target.iconv_name);
        out << "    {" << entry.length << ", " << entry.charset << ", {";
        for (int i = 0; i < 4; ++i)
            out << (i ? ", " : "") << Hex(i < entry.length ? static_cast<unsigned char>(entry.bytes[i]) : 0);
        out << "}},  // U+" << Hex(static_cast<int>(code_point)).substr(2) << "\n";
    }
    out << "};\n";
    if (target.designations_symbol == nullptr) return;
    out << "\nconst char* const " << target.designations_symbol << "[] = {";
    for (size_t i = 0; i < designations.size(); ++i) out << (i ? ", " : "") << EscapedString(designations[i]);
    out << "};\n";
}

uint16_t IndexOf(uint32_t code_point, const std::vector<uint32_t>& repertoire) {
    if (code_point == kNoCodePoint) return kUndefinedByte;
    if (code_point == kLeadMarker) return kLeadByte;
    return static_cast<uint16_t>(std::lower_bound(repertoire.begin(), repertoire.end(), code_point) -
                                 repertoire.begin());
}

void WriteIndexRow(std::ofstream& out, const std::vector<uint32_t>& row, const std::vector<uint32_t>& repertoire) {
    for (size_t i = 0; i < row.size(); ++i) out << (i % 12 == 0 ? "\n    " : " ") << IndexOf(row[i], repertoire) << ",";
}

void WriteByteTable(std::ofstream& out, const char* symbol, const std::vector<uint32_t>& table,
                    const std::vector<uint32_t>& repertoire) {
    out << "\nconst uint16_t " << symbol << "[256] = {";
    WriteIndexRow(out, table, repertoire);
    out << "\n};\n";
}

// Every repertoire character as UTF-8, so that the commonest target needs no
// encoding work per character. All of them are in the BMP: at most 3 bytes.
void WriteUtf8Codes(std::ofstream& out, const std::vector<uint32_t>& repertoire) {
    out << "\nconst Utf8Code kRepertoireUtf8[] = {";
    for (size_t i = 0; i < repertoire.size(); ++i) {
        const uint32_t code_point = repertoire[i];
        uint32_t bytes[3] = {code_point, 0, 0};
        int length = 1;
        if (code_point >= 0x800) {
            bytes[0] = 0xE0 | code_point >> 12;
            bytes[1] = 0x80 | (code_point >> 6 & 0x3F);
            bytes[2] = 0x80 | (code_point & 0x3F);
            length = 3;
        } else if (code_point >= 0x80) {
            bytes[0] = 0xC0 | code_point >> 6;
            bytes[1] = 0x80 | (code_point & 0x3F);
            length = 2;
        }
        out << (i % 4 == 0 ? "\n    " : " ") << "{{" << Hex(static_cast<int>(bytes[0])) << ", "
            << Hex(static_cast<int>(bytes[1])) << ", " << Hex(static_cast<int>(bytes[2])) << "}, " << length << "},";
    }
    out << "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) Fail("usage: generate_tables <output.cpp>");
    SourceTables sources = DecodeSources();
    std::vector<uint32_t> repertoire = CollectRepertoire(sources);

    std::ofstream out(argv[1], std::ios::binary);
    out << "// Generated by generate_tables from the build machine's iconv. Do not edit.\n"
           "#include \"runtime/caldrun/convert/conversion_tables.h\"\n\n"
           "namespace caldrun::convert {\n\n"
        << "const int kRepertoireSize = " << repertoire.size() << ";\n\nconst uint16_t kRepertoire[] = {";
    for (size_t i = 0; i < repertoire.size(); ++i)
        out << (i % 12 == 0 ? "\n    " : " ") << Hex(static_cast<int>(repertoire[i])) << ",";
    out << "\n};\n";
    WriteUtf8Codes(out, repertoire);
    WriteByteTable(out, "kLatin1Bytes", sources.latin1, repertoire);
    WriteByteTable(out, "kMacintoshBytes", sources.macintosh, repertoire);
    WriteByteTable(out, "kWindows31jBytes", sources.windows31j_bytes, repertoire);
    out << "\nconst uint16_t kWindows31jPairs[256 - kFirstLeadByte][kTrailCount] = {";
    for (const auto& row : sources.windows31j_pairs) {
        out << "\n  {";
        WriteIndexRow(out, row, repertoire);
        out << "\n  },";
    }
    out << "\n};\n";
    for (const TargetSpec& target : kTargets) WriteTarget(out, target, repertoire);
    out << "\n}  // namespace caldrun::convert\n";
    out.close();
    if (!out) Fail(std::string("cannot write ") + argv[1]);
    return 0;
}
