// What the text files hold: the line ends chosen, in the code units of every
// encoding; a line end at the end; embedded documents; damaged documents;
// characters the encoding cannot hold.
#include "tests/cli/cli_fixture.h"

namespace quillmark::testing {
namespace {

// Runs the command-line program on sample documents and checks the bytes it writes, its messages
// and its exit status. For the line end test, a text file is cut into code units of its encoding's
// width and its line ends are folded into one mark, so that the LF, CR LF and CR forms of a
// document can be compared as one sequence. The remaining tests look for expected strings in the
// output, for the default line end, embedded documents, source charsets and characters that have
// no place in the encoding. Converted files go to folders under the fixture's scratch folder and
// are read back from there.
struct EncodingUnits {
    const char* name;
    // Bytes in one code unit, not in one character: 2 for UTF-16 even where a character takes a
    // surrogate pair, and 1 for multi-byte encodings such as GB18030.
    size_t unit;
    bool little_endian = false;
};

// UTF-16 and ISO-10646-UCS-4 stand here twice, once for each byte order. The names go to -e
// unchanged, so a new row needs a name the program accepts.
const EncodingUnits kEncodings[] = {
    {"ISO-10646-UCS-2", 2},  {"ISO-10646-UCS-4", 4}, {"UTF-8", 1},
    {"UTF-16", 2},           {"UTF-16", 2, true},    {"ISO-10646-UCS-4", 4, true},
    {"ChineseGBK", 1},       {"GB18030", 1},         {"ChineseBIG5", 1},
    {"EUC-JP", 1},           {"EUC-JP-FIX", 1},      {"WINDOWS31J", 1},
    {"ISO-2022-JP", 1},      {"Shift_JIS", 1},       {"Shift_JIS-2004", 1},
    {"ISO-2022-JP-2004", 1}, {"EUC-JIS-2004", 1},    {"ISO-8859-1", 1},
    {"KoreanKSC", 1},
};

// The text's code units.
std::vector<uint32_t> Units(const std::string& bytes, const EncodingUnits& encoding) {
    std::vector<uint32_t> units;
    // An incomplete unit at the end is dropped: 5 bytes with a unit of 2 give two units. The
    // caller therefore checks first that the size divides evenly.
    for (size_t i = 0; i + encoding.unit <= bytes.size(); i += encoding.unit) {
        uint32_t unit = 0;
        for (size_t k = 0; k < encoding.unit; ++k) {
            // The most significant byte comes first. For the little-endian bytes 0D 00, k = 0
            // reads index 1 and k = 1 reads index 0, which gives 0x000D. The cast keeps bytes
            // above 0x7F from being sign-extended where char is signed.
            const auto byte = static_cast<uint8_t>(bytes[i + (encoding.little_endian ? encoding.unit - 1 - k : k)]);
            unit = unit << 8 | byte;
        }
        units.push_back(unit);
    }
    return units;
}

// The units with each line end replaced by one mark (0xFFFFFFFF), and
// whether every line end had the form asked for.
std::vector<uint32_t> Lines(const std::vector<uint32_t>& units, const std::string& eol, bool& well_formed) {
    std::vector<uint32_t> marked;
    well_formed = true;
    for (size_t i = 0; i < units.size(); ++i) {
        // Whole units are compared, so the byte 0A inside the UTF-16 unit 0x010A is not taken for
        // a line end.
        if (units[i] != 0x0D && units[i] != 0x0A) {
            marked.push_back(units[i]);
            continue;
        }
        // No one- or two-byte unit can reach this value, and no UCS-4 character does, so the mark
        // cannot be confused with text.
        marked.push_back(0xFFFFFFFF);
        if (eol == "crlf") {
            well_formed = well_formed && units[i] == 0x0D && i + 1 < units.size() && units[i + 1] == 0x0A;
            // The second unit is skipped even when the pair is malformed. The marked text may then
            // lack a character, but well_formed is already false.
            ++i;
        } else {
            // A CR LF pair in this branch yields two marks and clears well_formed, because one of
            // its halves is the wrong unit.
            well_formed = well_formed && units[i] == (eol == "lf" ? 0x0Au : 0x0Du);
        }
    }
    return marked;
}

TEST_F(CliTest, LineEndsAreTheOnesAskedForInEveryEncoding) {
    const char* const documents[] = {"letter", "budget", "memo-with-table", "japanese", "contacts"};
    for (const EncodingUnits& encoding : kEncodings) {
        // Starts afresh for each encoding, since the same text has different units in another one;
        // comparison is only across the three line ends.
        std::map<std::string, std::vector<uint32_t>> lines_of;
        for (const char* eol : {"lf", "crlf", "cr"}) {
            const std::string folder = std::string("out-") + eol;
            std::vector<std::string> arguments = {"convert", "-e", encoding.name, "--eol", eol, "-o", Path(folder)};
            if (encoding.little_endian) arguments.push_back("--little-endian");
            for (const char* document : documents) arguments.push_back(Path(std::string("docs/") + document + ".cwk"));
            const Outcome outcome = Run(arguments);
            ASSERT_EQ(outcome.status, 0) << encoding.name << " " << eol << ": " << outcome.err;
            for (const char* document : documents) {
                const std::string bytes = scratch.Read(folder + "/" + document + ".txt");
                ASSERT_EQ(bytes.size() % encoding.unit, 0u) << encoding.name << " " << document;
                bool well_formed = false;
                const std::vector<uint32_t> lines = Lines(Units(bytes, encoding), eol, well_formed);
                EXPECT_TRUE(well_formed) << encoding.name << " " << eol << " " << document;
                ASSERT_FALSE(lines.empty());
                EXPECT_EQ(lines.back(), 0xFFFFFFFF) << "a line end at the end: " << encoding.name << " " << document;
                // emplace stores the lines of the first pass, "lf", and leaves that entry alone
                // afterwards. In the "crlf" and "cr" passes added is false and known points at the
                // LF lines, which must equal the new ones.
                auto [known, added] = lines_of.emplace(document, lines);
                EXPECT_TRUE(added || known->second == lines) << "the same lines whatever their ends: " << encoding.name;
            }
            // The next encoding uses the same three folder names, so the output has to be gone
            // before it starts.
            std::filesystem::remove_all(scratch.path() / folder);
        }
    }
}

// Counted as `wc -l` and read as `while read` do (CR LF on Windows).
TEST_F(CliTest, EveryLineEndsWithTheSystemsLineEndByDefault) {
    const Outcome letter = Run({"cat", Path("docs/letter.cwk")});
    // Once under Wine at load this run gave no output; its status and
    // message tell a program that failed to start from one that wrote nothing.
    EXPECT_EQ(letter.status, 0) << letter.err;
    EXPECT_EQ(
        letter.out,
        Eol("Dear reader,\n\nThe quick brown fox jumped over the lazy dog. Caf\xc3\xa9 cr\xc3\xa8me.\nYours,\nAda\n"));
    const Outcome budget = Run({"cat", Path("docs/budget.cwk")});
    EXPECT_TRUE(budget.out.ends_with(Eol("\"Balanced\",\"TRUE\"\n"))) << budget.out;
    EXPECT_FALSE(Contains(Run({"cat", "--eol", "lf", Path("docs/budget.cwk")}).out, "\r"));
    const Outcome crlf = Run({"cat", "--eol", "crlf", Path("docs/budget.cwk")});
    EXPECT_TRUE(crlf.out.ends_with("\"Balanced\",\"TRUE\"\r\n")) << crlf.out;
}

TEST_F(CliTest, EmbeddedDocumentsAreIncludedUnlessAskedNot) {
    awbuilder::Document broken;
    broken.AddTextZone({awbuilder::Text("Around the broken one.")});
    // Four bytes are too short to be a document, so the program meets an embedded file it cannot
    // read beside text that it can.
    broken.AddObjectZone({awbuilder::PlainObject(), awbuilder::EmbeddedFile({'j', 'u', 'n', 'k'})});
    WriteDocument("docs/broken-embedded.cwk", broken);
    const struct {
        std::vector<std::string> options;
        std::string document;
        bool embedded_text;
        const char* said;
    } cases[] = {
        {{}, "report-with-note", true, "1 converted"},
        {{"--no-embedded"}, "report-with-note", false, "1 converted"},
        {{}, "broken-embedded", false, "1 embedded documents passed over"},
    };
    for (const auto& c : cases) {
        // The first two cases write the same out/report-with-note.txt, so the second has to be
        // allowed to replace it.
        std::vector<std::string> arguments = {"convert", "--overwrite", "yes", "-o", Path("out")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(Path("docs/" + c.document + ".cwk"));
        const Outcome outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_TRUE(Contains(outcome.err, c.said)) << outcome.err;
        const std::string text = scratch.Read("out/" + c.document + ".txt");
        EXPECT_EQ(Contains(text, "This paragraph lives in an embedded document."), c.embedded_text) << text;
    }
    EXPECT_TRUE(Contains(scratch.Read("out/broken-embedded.txt"), "Around the broken one."));
}

// The letter holds the bytes E9 and E8: "é" and "è" in Latin-1, "È" and
// "Ë" in Mac Roman.
TEST_F(CliTest, TheSourceCharsetDecidesHowTheDocumentsBytesRead) {
    // The output is UTF-8: Mac Roman reads E9 as U+00C8, written C3 88, and E8 as U+00CB, written
    // C3 8B. For this letter "auto" must come to the same reading as "latin1".
    const struct {
        const char* charset;
        const char* text;
    } cases[] = {{"auto", "Caf\xc3\xa9 cr\xc3\xa8me."},
                 {"latin1", "Caf\xc3\xa9 cr\xc3\xa8me."},
                 {"mac-roman", "Caf\xc3\x88 cr\xc3\x8bme."}};
    for (const auto& c : cases) {
        const std::string folder = std::string("out-") + c.charset;
        ASSERT_EQ(Run({"convert", "--source-charset", c.charset, "-o", Path(folder), Path("docs/letter.cwk")}).status,
                  0);
        EXPECT_TRUE(Contains(scratch.Read(folder + "/letter.txt"), c.text)) << c.charset;
    }
}

TEST_F(CliTest, CharactersTheEncodingCannotHoldAreCountedAndCanFail) {
    const Outcome counted = Run({"convert", "-e", "latin1", "-o", Path("out"), Path("docs/japanese.cwk")});
    EXPECT_EQ(counted.status, 0);
    EXPECT_TRUE(Contains(counted.err, "japanese.cwk: 21 characters cannot be written in ISO-8859-1 and became ?"))
        << counted.err;
    EXPECT_TRUE(Contains(counted.err, "; 21 characters became ?"));
    const Outcome strict = Run({"convert", "--strict-encoding", "-e", "latin1", "-o", Path("strict"),
                                Path("docs/japanese.cwk"), Path("docs/letter.cwk")});
    // One refused document sets the exit status, yet the letter named after it is still converted.
    EXPECT_EQ(strict.status, 1);
    EXPECT_TRUE(Contains(strict.err, "japanese.cwk: 21 characters cannot be written in ISO-8859-1 (--strict-encoding)"))
        << strict.err;
    EXPECT_EQ(Tree("strict").size(), 1u) << "only the letter fits";
    EXPECT_EQ(Run({"cat", "--strict-encoding", "-e", "latin1", Path("docs/japanese.cwk")}).status, 1);
    // The option alone does not cause the failure: Shift_JIS can hold this text, so the same
    // strict run succeeds.
    EXPECT_EQ(Run({"cat", "--strict-encoding", "-e", "sjis", Path("docs/japanese.cwk")}).status, 0);
}

}  // namespace
}  // namespace quillmark::testing
