// The command line's conventions: usage, help and version, messages in three
// languages that name the path and the reason, encoding names, cat, kind and
// info, and file names as the file system has them.
#include <fstream>

#include "tests/cli/cli_fixture.h"

namespace quillmark::testing {
namespace {

// Each case pairs an argument list with a piece of the message expected on standard error. No file
// x is set up, yet status 2 is expected and not the 1 that cat gives for a missing document, so
// bad arguments must be refused before files are looked for.
TEST_F(CliTest, UsageErrorsExitWithTwoAndSayWhatIsWrong) {
    // The klingon case looks for an indented line of the encoding list, so an unknown encoding
    // must also print the names that are known.
    const struct {
        std::vector<std::string> arguments;
        const char* said;
    } cases[] = {
        {{"convert"}, "convert needs a file"},
        {{"convert", "-j", "0", "x"}, "bad value '0' for -j"},
        {{"convert", "--overwrite", "maybe", "x"}, "bad value 'maybe'"},
        {{"convert", "--eol", "lfcr", "x"}, "bad value 'lfcr' for --eol"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"cat", "--salvage", "x"}, "unknown option '--salvage' for cat"},
        {{"convert", "-0", "x"}, "-0 goes with --files-from"},
        {{"convert", "-e", "EBCDIC", "x"}, "unknown encoding 'EBCDIC'"},
        {{"cat", "-e", "klingon", "x"}, "  Shift_JIS (sjis, shift-jis)"},
        {{"convert", "--base", "archive", "x"}, "--base goes with --files-from"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.arguments[0] << " " << c.said;
        EXPECT_TRUE(Contains(outcome.err, c.said)) << outcome.err;
    }
    // A document given without a command stands where the command word belongs. The answer is
    // still a usage error, but it must suggest the cat command with the path exactly as it was
    // typed.
    const Outcome bare = Run({Path("docs/letter.cwk")});
    EXPECT_EQ(bare.status, 2);
    EXPECT_TRUE(Contains(bare.err, "did you mean: quillmark cat " + Path("docs/letter.cwk"))) << bare.err;
    // Option values in any case.
    EXPECT_EQ(Run({"cat", "--eol", "CRLF", "--lang", "JA", Path("docs/letter.cwk")}).out,
              Run({"cat", "--eol", "crlf", Path("docs/letter.cwk")}).out);
    // Standard output takes a single document from convert, so two with -o - are a usage error.
    // The check for a folder uses a bare relative name because the program runs in this process's
    // own working directory.
    const Outcome two_to_standard_output =
        Run({"convert", "-o", "-", Path("docs/letter.cwk"), Path("docs/budget.cwk")});
    EXPECT_EQ(two_to_standard_output.status, 2);
    EXPECT_FALSE(std::filesystem::exists("-")) << "no folder named -";
}

TEST_F(CliTest, HelpVersionAndTheEncodingList) {
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* part :
         {"Usage: quillmark COMMAND", "--eol lf|crlf|cr", "--files-from FILE", "Usage: quillmark cat"})
        EXPECT_TRUE(Contains(help.out, part)) << part;
    const Outcome version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("quillmark ")) << version.out;
    // After a command, --version must still print the same bytes as it does alone.
    EXPECT_EQ(Run({"convert", "--version"}).out, version.out);
    // Run drops carriage returns from standard error only, so standard output needs Plain before
    // lines ending in LF can be matched.
    Outcome list = Run({"--list-encodings"});
    list.out = Plain(list.out);
    EXPECT_EQ(list.status, 0);
    // The line end in each expected string pins the end of the alias list: GB18030 followed at
    // once by LF shows that it is listed without aliases.
    for (const char* line : {"UTF-16 (utf-16le, utf-16be, utf16)\n", "ISO-8859-1 (latin1, latin-1, iso8859-1)\n",
                             "ChineseBIG5 (big5)\n", "GB18030\n", "KoreanKSC (euc-kr, ksc5601)\n"})
        EXPECT_TRUE(Contains(list.out, line)) << line;
}

// Aliases and names in any case give the bytes of the encoding they stand
// for; a name that says its byte order sets it.
TEST_F(CliTest, EncodingNamesInAnyCaseAndTheirAliases) {
    // The last two rows fix the byte order. The name utf-16le equals UTF-16 with --little-endian,
    // while utf-16be wins over that option and gives the same bytes as plain UTF-16, which is
    // big-endian.
    const struct {
        std::vector<std::string> alias;
        std::vector<std::string> canonical;
    } cases[] = {
        {{"-e", "utf8"}, {"-e", "UTF-8"}},
        {{"-e", "Shift_jis"}, {"-e", "Shift_JIS"}},
        {{"-e", "sjis"}, {"-e", "Shift_JIS"}},
        {{"-e", "CP932"}, {"-e", "WINDOWS31J"}},
        {{"-e", "big5"}, {"-e", "ChineseBIG5"}},
        {{"-e", "gbk"}, {"-e", "ChineseGBK"}},
        {{"-e", "euc-kr"}, {"-e", "KoreanKSC"}},
        {{"-e", "iso-2022-jp"}, {"-e", "ISO-2022-JP"}},
        {{"-e", "latin1"}, {"-e", "ISO-8859-1"}},
        {{"-e", "ucs-2"}, {"-e", "ISO-10646-UCS-2"}},
        {{"-e", "utf-16le"}, {"-e", "UTF-16", "--little-endian"}},
        {{"-e", "utf-16be", "--little-endian"}, {"-e", "UTF-16"}},
    };
    for (const auto& c : cases) {
        // Both command lines start with cat and end with the same document, so a difference in
        // output can come only from the encoding options.
        std::vector<std::string> alias = {"cat"}, canonical = {"cat"};
        alias.insert(alias.end(), c.alias.begin(), c.alias.end());
        canonical.insert(canonical.end(), c.canonical.begin(), c.canonical.end());
        alias.push_back(Path("docs/japanese.cwk"));
        canonical.push_back(Path("docs/japanese.cwk"));
        const Outcome by_alias = Run(alias);
        const Outcome by_name = Run(canonical);
        // Two runs that both failed with no output would also compare equal, so the alias run must
        // be seen to succeed first. Index 1 is the encoding name, after -e.
        EXPECT_EQ(by_alias.status, 0) << c.alias[1] << by_alias.err;
        EXPECT_EQ(by_alias.out, by_name.out) << c.alias[1];
    }
    // The table shows only that two spellings agree. This pins the real order: FF FE is the
    // little-endian byte-order mark.
    EXPECT_EQ(Run({"cat", "-e", "utf-16le", Path("docs/letter.cwk")}).out.substr(0, 2), "\xff\xfe");
}

// Every message names the path and says why, in the language chosen, and
// never as the reader's raw code name.
TEST_F(CliTest, MessagesNameThePathAndTheReasonInThreeLanguages) {
    scratch.Write("docs/plain.txt", "not a document");
    // A document whose header says drawing and whose only zone holds an object: readable, but with
    // no text to convert.
    awbuilder::Document drawing;
    drawing.header.kind = awbuilder::DocumentKind::Drawing;
    drawing.AddObjectZone({awbuilder::PlainObject()});
    WriteDocument("docs/drawing.cwk", drawing);
    // The cut must fall inside the document, so the sample has to stay longer than 1000 bytes;
    // substr would return a shorter one whole and nothing would be damaged. The length kept, 1000,
    // is also the offset that the messages must name.
    const std::string letter = scratch.Read("docs/letter.cwk");
    scratch.Write("docs/cut.cwk", letter.substr(0, 1000));
    const struct {
        const char* lang;
        std::string file;
        std::string said;
    } cases[] = {
        {"en", "docs/missing.cwk", "missing.cwk: no such file or folder"},
        {"ja", "docs/missing.cwk", "missing.cwk: ファイルまたはフォルダが見つかりません"},
        {"zh", "docs/missing.cwk", "missing.cwk: 找不到文件或文件夹"},
        {"en", "docs/plain.txt", "plain.txt: not an AppleWorks document"},
        {"ja", "docs/plain.txt", "plain.txt: AppleWorks の文書ではありません"},
        {"zh", "docs/plain.txt", "plain.txt: 不是 AppleWorks 文档"},
        {"en", "docs/drawing.cwk", "drawing.cwk: no text (a drawing document)"},
        {"ja", "docs/drawing.cwk", "drawing.cwk: テキストがありません（ドローの文書）"},
        {"zh", "docs/drawing.cwk", "drawing.cwk: 没有文本（绘图文档）"},
        {"en", "docs/cut.cwk", "cut.cwk: damaged at byte 1000 (text read so far kept with --salvage)"},
        {"ja", "docs/cut.cwk",
         "cut.cwk: 文書が 1000 バイト目で壊れています（--salvage で読めた部分のテキストを残せます）"},
        {"zh", "docs/cut.cwk", "cut.cwk: 文档在第 1000 字节处损坏（使用 --salvage 可保留已读出的文本）"},
    };
    for (const auto& c : cases) {
        // The expected strings start at the file name, so they hold wherever the scratch folder
        // lies.
        const Outcome outcome = Run({"convert", "--lang", c.lang, "-o", Path("out"), Path(c.file)});
        EXPECT_TRUE(Contains(outcome.err, c.said)) << c.lang << ": " << outcome.err;
        EXPECT_FALSE(Contains(outcome.err, "StringFound")) << outcome.err;
        EXPECT_FALSE(Contains(outcome.err, "overwrite the source")) << "the window program's notices stay there";
    }
    const Outcome beside = Run({"convert", Path("docs/letter.cwk")});
    EXPECT_EQ(beside.status, 0);
    // Compared whole and not by a part, so any extra notice on standard error fails the test.
    EXPECT_EQ(beside.err, "1 converted, 0 without text, 0 failed, 0 skipped\n") << "nothing but the summary";
}

TEST_F(CliTest, KindInWordsAndInfoWithOnlyThePropertiesTheDocumentHas) {
    Outcome kind = Run({"kind", Path("docs/budget.cwk"), Path("docs/contacts.cwk"), Path("docs/letter.cwk")});
    kind.out = Plain(kind.out);
    EXPECT_EQ(kind.status, 0) << kind.err;
    EXPECT_TRUE(Contains(kind.out, "budget.cwk: spreadsheet, AppleWorks 6\n")) << kind.out;
    EXPECT_TRUE(Contains(kind.out, "contacts.cwk: database, AppleWorks 6\n"));
    EXPECT_TRUE(Contains(kind.out, "letter.cwk: word processing, AppleWorks 6\n"));
    // The header's version number decides the product name: 4 is shown as ClarisWorks 4, but 5 as
    // AppleWorks 5.
    for (const int version : {4, 5}) {
        awbuilder::Document older = Note("older");
        older.header.version = static_cast<uint8_t>(version);
        WriteDocument("docs/v" + std::to_string(version) + ".cwk", older);
    }
    const Outcome older = Run({"kind", Path("docs/v4.cwk"), Path("docs/v5.cwk")});
    EXPECT_TRUE(Contains(Plain(older.out), ", ClarisWorks 4\n")) << older.out << older.err;
    EXPECT_TRUE(Contains(Plain(older.out), ", AppleWorks 5\n")) << older.out;

    const Outcome info = Run({"info", Path("docs/letter.cwk")});
    EXPECT_EQ(info.status, 0) << info.err;
    // The whole output is compared, so a line for a property the document lacks would fail here.
    // The JSON form is checked for the same rule below: the key itself must be absent.
    EXPECT_EQ(Plain(info.out),
              "TITLE: A letter\nAUTHOR: Ada Palmer\nKEYWORD: letter, sample\nCOMMENT: Word processing in Western "
              "text\nCATEGORY: Correspondence\n");
    const Outcome json = Run({"info", "--json", Path("docs/letter.cwk")});
    EXPECT_TRUE(Contains(json.out, "\"TITLE\": \"A letter\"")) << json.out;
    EXPECT_FALSE(Contains(json.out, "MANAGER"));
}

TEST_F(CliTest, CatTakesSeveralDocumentsAndStandardInput) {
    // The texts converted here are the expected values for the rest of the test, so it stops at
    // once if they could not be made.
    ASSERT_EQ(Run({"convert", "-o", Path("out"), Path("docs/letter.cwk"), Path("docs/budget.cwk")}).status, 0);
    const std::string letter = scratch.Read("out/letter.txt"), budget = scratch.Read("out/budget.txt");
    // The argument - stands for standard input, which Run feeds from the second document. Its text
    // must come second, in the order of the arguments.
    const Outcome both = Run({"cat", Path("docs/letter.cwk"), "-"}, "docs/budget.cwk");
    EXPECT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(both.out, letter + budget);
    const Outcome one = Run({"convert", "-o", "-", "--report", Path("report.jsonl"), Path("docs/budget.cwk")});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, budget);
    // The byte count in the report is that of the text written, not of the source document.
    const std::string row = scratch.Read("report.jsonl");
    EXPECT_TRUE(Contains(row, "\"result\": \"converted\", \"code\": 0, \"bytes\": " + std::to_string(budget.size())))
        << "-o - writes the report too: " << row;
    // The missing document comes first, so the letter is written only if cat goes on after a
    // failure. The status is then 1, apart from the 2 of usage errors.
    const Outcome with_missing = Run({"cat", Path("docs/missing.cwk"), Path("docs/letter.cwk")});
    EXPECT_EQ(with_missing.status, 1);
    EXPECT_EQ(with_missing.out, letter) << "the others are still written";
    const Outcome utf16 = Run({"cat", "-e", "utf-16", Path("docs/letter.cwk"), Path("docs/budget.cwk")});
    size_t marks = 0;
    // Steps by two bytes, one UTF-16 unit at a time, so that FE and FF from neighbouring units are
    // not taken for a mark. Writing the bound as i + 1 keeps it right for empty output, where
    // size() - 1 would wrap round.
    for (size_t i = 0; i + 1 < utf16.out.size(); i += 2) marks += utf16.out.compare(i, 2, "\xfe\xff") == 0;
    EXPECT_EQ(marks, 1u) << "one byte-order mark for the whole stream";
    EXPECT_EQ(utf16.out.compare(0, 2, "\xfe\xff"), 0);
}

#if !defined(_WIN32)
// Old Mac archives name files in Latin-1 or Mac Roman bytes, and deep trees
// give paths longer than the reader's 259 bytes.
TEST_F(CliTest, NamesOfAnyBytesAndPathsOfAnyLength) {
    // The byte E9 followed by a full stop is not valid UTF-8, so the name survives only if it is
    // handled as plain bytes.
    const std::string latin1_name = "caf\xe9.cwk";
    // Each step adds 33 bytes to the first 4, so twelve folders give exactly 400, with every
    // single name still short.
    std::string deep = "deep";
    while (deep.size() < 400) deep += "/a-folder-with-a-rather-long-name";
    WriteDocument("tree/" + latin1_name, Note("Latin-1 name"));
    WriteDocument("tree/" + deep + "/note.cwk", Note("Deep down"));
    const Outcome outcome = Run({"convert", "-r", "-o", Path("out"), Path("tree")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The output mirrors the source tree and keeps the name's bytes. Note adds no paragraph end,
    // yet the text written ends with a line end.
    EXPECT_EQ(scratch.Read("out/caf\xe9.txt"), "Latin-1 name\n");
    EXPECT_EQ(scratch.Read("out/" + deep + "/note.txt"), "Deep down\n");
    const Outcome cat = Run({"cat", Path("tree/" + deep + "/note.cwk"), Path("tree/" + latin1_name)});
    EXPECT_EQ(cat.out, "Deep down\nLatin-1 name\n") << cat.err;
    const Outcome kind = Run({"kind", Path("tree/" + latin1_name)});
    EXPECT_TRUE(Contains(kind.out, latin1_name + ": word processing")) << "the name as its bytes: " << kind.out;
}

// Beyond the system's PATH_MAX (4096 bytes): reached folder by folder.
TEST_F(CliTest, PathsLongerThanTheSystemTakesInOneCall) {
    // The working directory belongs to the whole process, so it is kept here and put back before
    // the program is run.
    const std::filesystem::path start = std::filesystem::current_path();
    const std::string step = "a-folder-with-a-rather-long-name-to-make-the-path-deep";
    std::string deep = Path("tree");
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    // Each call sees one 54-byte name, while deep only records the full path as it grows by 55
    // bytes a turn beyond 4096.
    while (deep.size() < 4400) {
        std::filesystem::create_directory(step);
        std::filesystem::current_path(step);
        deep += "/" + step;
    }
    // Written by its bare name from inside the folder, since WriteDocument would hand over the
    // full path in one call.
    ASSERT_TRUE(Note("Far down").WriteFile("note.cwk"));
    std::filesystem::current_path(start);

    // Here the program starts from a short path and grows past the limit as it descends; the cat
    // below is given the whole long path as one argument.
    const Outcome outcome = Run({"convert", "-r", "-o", Path("out"), Path("tree")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const Outcome cat = Run({"cat", deep + "/note.cwk"});
    EXPECT_EQ(cat.status, 0) << cat.err;
    EXPECT_EQ(cat.out, "Far down\n");
    // The text, read as it was written: folder by folder.
    std::filesystem::current_path(Path("out"));
    // Takes the folder names below tree out of deep one by one and enters the same names below
    // out. At the last name find returns npos: substr then stops at the end of the string, and at
    // is set to the size to end the loop.
    for (size_t at = Path("tree").size() + 1; at < deep.size();) {
        const size_t end = deep.find('/', at);
        std::filesystem::current_path(deep.substr(at, end - at));
        at = end == std::string::npos ? deep.size() : end + 1;
    }
    std::ifstream text("note.txt");
    const std::string got((std::istreambuf_iterator<char>(text)), {});
    std::filesystem::current_path(start);
    EXPECT_EQ(got, "Far down\n");
}

// A name holding a terminal escape or a line end forges no line.
TEST_F(CliTest, ControlCharactersInNamesAreShownAsEscapes) {
    // Printed raw, this name would colour the terminal and put "forged: converted.cwk" on a line
    // of its own, like a genuine result.
    const std::string forged = "red\x1b[31m\nforged: converted.cwk";
    WriteDocument("docs/" + forged, Note("x"));
    // The same name on a file that is no document brings the name into an error message as well as
    // into normal output.
    scratch.Write("docs/" + forged + ".bad", "no document");
    const Outcome kind = Run({"kind", Path("docs/" + forged)});
    EXPECT_TRUE(Contains(kind.out, "red\\x1b[31m\\x0aforged: converted.cwk: word processing")) << kind.out;
    const Outcome convert =
        Run({"convert", "-v", "-o", Path("out"), Path("docs/" + forged), Path("docs/" + forged + ".bad")});
    // Both output streams of convert are searched as well as the output of kind, since a name may
    // be printed on either.
    for (const std::string& text : {kind.out, convert.out, convert.err}) {
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
        EXPECT_FALSE(Contains(text, "\nforged")) << text;
    }
    EXPECT_TRUE(Contains(convert.err, "red\\x1b[31m\\x0aforged: converted.cwk.bad: not an AppleWorks document"))
        << convert.err;
}
#endif

}  // namespace
}  // namespace quillmark::testing
