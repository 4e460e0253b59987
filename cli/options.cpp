/*
 * Turns the argument list into an Options record and supplies the help and version texts. A single
 * table gives each option its names, the commands that accept it and the function that stores its
 * value. ParseOptions settles the command first, because its bit decides which table entries a
 * lookup may return, and then walks the other arguments through the table. Conditions that join
 * several options are tested after that walk, so the options may come in any order. The help texts
 * stand apart from the table, so a new option has to be entered in both.
 */
#include "cli/options.h"

#include <cwchar>
#include <cwctype>
#include <functional>

#include "cli/texts.h"
#include "contracts/records.h"
#include "engine/platform/file_system.h"

#ifndef QM_VERSION
// Used when the build defines none. A build's own value has to be a narrow string literal too,
// since VersionText reads it through a const char pointer.
#define QM_VERSION "0.0.0"
#endif

namespace quillmark::cli {

namespace {

// With no command named, WriteHelp prints this and then the four texts below in a row; the blank
// line that ends each keeps them apart.
const wchar_t kOverview[] =
    L"Usage: quillmark COMMAND [OPTION]... PATH...\n"
    L"Plain text out of AppleWorks documents: word processing, spreadsheets and databases,\n"
    L"in the encoding you name.\n"
    L"\n"
    L"Commands:\n"
    L"  convert   convert documents and folders of documents into text files\n"
    L"  cat       write documents' text to standard output\n"
    L"  info      show a document's properties\n"
    L"  kind      tell what kind of document a file is\n"
    L"\n"
    L"  -h, --help          show this help (with a command: that command's)\n"
    L"      --version       show the version\n"
    L"      --list-encodings  list the output encodings and their aliases\n"
    L"\n";

// The lone \"-\" described for -o and --files-from gets no special treatment in the parser: it is
// stored like any other value, and the code that uses the option has to recognise it.
const wchar_t kConvertHelp[] =
    L"Usage: quillmark convert [OPTION]... PATH...\n"
    L"Converts each document into one text file. A folder PATH gives the documents at its top level\n"
    L"(every level with --recursive); files in it that are no AppleWorks documents are passed over.\n"
    L"\n"
    L"  -o DIR                 write the text files into DIR, the folders below a folder PATH mirrored\n"
    L"                         under it (default: beside each document); -o - writes the text of one\n"
    L"                         document to standard output\n"
    L"  -e, --encoding NAME    the text's encoding (default UTF-8); names in any case, aliases such as\n"
    L"                         utf8, utf-16le, latin1, sjis, cp932, big5, gbk, euc-kr (--list-encodings)\n"
    L"      --little-endian    little-endian byte order for UCS-2, UCS-4 and UTF-16 (default big-endian)\n"
    L"      --eol lf|crlf|cr   the line ends of the text (default: lf; crlf on Windows)\n"
    L"      --no-embedded      leave out the text of embedded documents\n"
    L"      --strict-encoding  a document with characters the encoding cannot hold fails\n"
    L"      --salvage          keep the text read from a damaged document (it is still reported:\n"
    L"                         \"damaged at byte N\", N counted from 0, where reading stopped)\n"
    L"      --overwrite ask|yes|no  what to do with an existing text file (default: ask on a terminal,\n"
    L"                         else no: the document is skipped and the summary says so)\n"
    L"      --add-time         add the date and time to each file name (an existing file is replaced)\n"
    L"      --source-charset auto|latin1|mac-roman|shift-jis\n"
    L"                         how the documents' own text is encoded (default auto)\n"
    L"  -r, --recursive        also enter the subfolders of folder PATHs (not links to folders)\n"
    L"  -L, --follow           with -r, enter links to folders too (each folder once)\n"
    L"      --files-from FILE  also convert the paths listed in FILE, one a line (- for standard input)\n"
    L"  -0, --null             the list of --files-from is separated by NUL characters\n"
    L"      --base DIR         under -o, listed paths lose DIR from their start (a listed path keeps its\n"
    L"                         folders below -o, an absolute one from the root)\n"
    L"      --report FILE      write one JSON object per document to FILE (JSON Lines)\n"
    L"  -j, --jobs N           convert N documents at once (default: the processors it may run on)\n"
    L"      --progress         show progress even when standard error is no terminal\n"
    L"  -q, --quiet            report errors only\n"
    L"  -v, --verbose          report every document\n"
    L"      --lang en|ja|zh    the language of the messages (default: from the locale)\n"
    L"\n"
    L"Exit status: 0 when every document was converted, had no text or was skipped (the summary says\n"
    L"how many were skipped and why), 1 when any failed, 2 for a usage error, 128 + N when ended by\n"
    L"signal N (unfinished text files are removed).\n"
    L"\n";

// Apart from --lang, the options listed here are the ones whose rules carry kText; a rule moved to
// or from kText changes this list.
const wchar_t kCatHelp[] =
    L"Usage: quillmark cat [OPTION]... FILE...\n"
    L"Writes the documents' text to standard output; FILE - reads a document from standard input.\n"
    L"A damaged document's text is written as far as it could be read, and the exit status is 1.\n"
    L"\n"
    L"  -e, --encoding NAME, --little-endian, --eol lf|crlf|cr, --no-embedded, --strict-encoding,\n"
    L"  --source-charset, --lang   as for convert\n"
    L"\n";

const wchar_t kInfoHelp[] =
    L"Usage: quillmark info [--json] FILE...\n"
    L"Shows the properties each document has: TITLE, AUTHOR, KEYWORD, SUBJECT, COMMENT, MANAGER,\n"
    L"COMPANY, CATEGORY. --json writes them as a JSON array.\n"
    L"\n";

const wchar_t kKindHelp[] =
    L"Usage: quillmark kind FILE...\n"
    L"Tells the kind of each document in words (word processing, AppleWorks 6), or why it is not one.\n"
    L"Exit status 1 when any file is not an AppleWorks document.\n"
    L"\n";

// One bit per command, so that a rule can name several: kText is 1 + 8 = 9, which shares no bit
// with kInfo (2), and so info refuses --eol. A new command needs a free bit, and kAll has to grow
// with it. No rule names kKind by itself, so kind takes just the kAll options.
enum Command : unsigned { kConvert = 1, kInfo = 2, kKind = 4, kCat = 8, kAll = 15, kText = kConvert | kCat };

// One option as the parser sees it. The parser itself knows nothing of what an option means; it
// finds the rule, fetches a value if one is due and calls apply.
struct OptionRule {
    const wchar_t* name;
    const wchar_t* short_name;  // or null
    bool takes_value;
    // The Command bits of the commands that accept the option.
    unsigned commands;
    // Stores the option; false means the value is refused, which ParseOptions reports as a bad
    // value. An option that takes no value gets an empty string.
    std::function<bool(Options&, const std::wstring& value)> apply;
};

// Option values are words the user may write in any case.
std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Accepts 1 to 256 and leaves jobs alone otherwise. \"8\" gives 8; \"8x\" is refused because end
// stops at the x, and a number too large for long comes back from wcstol as the largest long,
// which the upper limit catches. The range is tested before the cast, so nothing is cut off.
bool ParseJobs(const std::wstring& value, int& jobs) {
    wchar_t* end = nullptr;
    const long number = std::wcstol(value.c_str(), &end, 10);
    if (value.empty() || *end != L'\0' || number < 1 || number > 256) return false;
    jobs = static_cast<int>(number);
    return true;
}

// Makes the apply function of a plain switch. It can only set the member to true, so repeating the
// option changes nothing.
auto Flag(bool Options::*member) {
    return [member](Options& o, const std::wstring&) {
        o.*member = true;
        return true;
    };
}

// Makes the apply function of an option that keeps its value as typed. An empty value, as in
// \"--report=\", is refused; the optional lets later code tell an option left out from one given.
auto Text(std::optional<std::wstring> Options::*member) {
    return [member](Options& o, const std::wstring& v) {
        o.*member = v;
        return !v.empty();
    };
}

// FindRule takes the first match, so within one command a name must not occur twice. Options that
// write the same member, such as --quiet and --verbose, override each other, and the last one
// given wins.
const OptionRule kRules[] = {
    {L"--help", L"-h", false, kAll, Flag(&Options::help)},
    {L"--version", nullptr, false, kAll, Flag(&Options::version)},
    {L"--list-encodings", nullptr, false, kAll, Flag(&Options::list_encodings)},
    {L"--quiet", L"-q", false, kAll,
     [](Options& o, const std::wstring&) {
         o.verbosity = Verbosity::Quiet;
         return true;
     }},
    {L"--verbose", L"-v", false, kAll,
     [](Options& o, const std::wstring&) {
         o.verbosity = Verbosity::Verbose;
         return true;
     }},
    {L"--lang", nullptr, true, kAll,
     [](Options& o, const std::wstring& value) {
         const std::wstring v = Lower(value);
         // 0 marks an unknown word here and is refused on the next line; it must not get through,
         // because ChooseLanguage reads 0 as a request for the system's locale.
         o.lang_id = v == L"en" ? 1033 : v == L"ja" ? 1041 : v == L"zh" ? 2052 : 0;
         return o.lang_id != 0;
     }},
    {L"--encoding", L"-e", true, kText,
     [](Options& o, const std::wstring& v) {
         // Any name passes here. EncodingOfOptions looks it up later and prints the list of
         // encodings when it is unknown.
         o.encoding = v;
         return true;
     }},
    {L"--little-endian", nullptr, false, kText, Flag(&Options::little_endian)},
    {L"--eol", nullptr, true, kText,
     [](Options& o, const std::wstring& value) {
         const std::wstring v = Lower(value);
         if (v == L"lf") o.line_end = LineEnd::Lf;
         else if (v == L"crlf") o.line_end = LineEnd::CrLf;
         else if (v == L"cr") o.line_end = LineEnd::Cr;
         else return false;
         return true;
     }},
    {L"--no-embedded", nullptr, false, kText,
     [](Options& o, const std::wstring&) {
         o.embedded = false;
         return true;
     }},
    {L"--strict-encoding", nullptr, false, kText, Flag(&Options::strict_encoding)},
    {L"--source-charset", nullptr, true, kText,
     [](Options& o, const std::wstring& value) {
         const std::wstring v = Lower(value);
         if (v == L"auto") o.source_text_code = DRV_SOURCE_TEXT_AUTO;
         else if (v == L"latin1") o.source_text_code = QM_SOURCE_TEXT_LATIN1;
         else if (v == L"mac-roman") o.source_text_code = QM_SOURCE_TEXT_MAC_ROMAN;
         else if (v == L"shift-jis") o.source_text_code = QM_SOURCE_TEXT_SHIFT_JIS;
         else return false;
         return true;
     }},
    {L"--output", L"-o", true, kConvert, Text(&Options::output_folder)},
    {L"--add-time", nullptr, false, kConvert, Flag(&Options::add_time)},
    {L"--recursive", L"-r", false, kConvert, Flag(&Options::recursive)},
    {L"--follow", L"-L", false, kConvert, Flag(&Options::follow_links)},
    {L"--salvage", nullptr, false, kConvert, Flag(&Options::salvage)},
    {L"--progress", nullptr, false, kConvert, Flag(&Options::progress)},
    {L"--report", nullptr, true, kConvert, Text(&Options::report)},
    {L"--files-from", nullptr, true, kConvert, Text(&Options::files_from)},
    {L"--null", L"-0", false, kConvert, Flag(&Options::null_separated)},
    {L"--base", nullptr, true, kConvert, Text(&Options::base)},
    {L"--overwrite", nullptr, true, kConvert,
     [](Options& o, const std::wstring& value) {
         const std::wstring v = Lower(value);
         if (v == L"ask") o.overwrite = OverwriteMode::Ask;
         else if (v == L"yes") o.overwrite = OverwriteMode::Yes;
         else if (v == L"no") o.overwrite = OverwriteMode::No;
         return o.overwrite.has_value();
     }},
    {L"--jobs", L"-j", true, kConvert, [](Options& o, const std::wstring& v) { return ParseJobs(v, o.jobs); }},
    {L"--json", nullptr, false, kInfo, Flag(&Options::json)},
};

// The match is exact, case included. ParseOptions treats 0 as an unknown command, HelpText as a
// request for the overview.
unsigned CommandBit(const std::wstring& command) {
    if (command == L"convert") return kConvert;
    if (command == L"info") return kInfo;
    if (command == L"kind") return kKind;
    if (command == L"cat") return kCat;
    return 0;
}

// Null covers both a name that no rule has and an option of another command: for \"cat --json\",
// kInfo & kCat is 2 & 8 = 0, so nothing is found. Names must match whole, so neither shortened
// long options nor joined short ones (\"-rq\") are recognised.
const OptionRule* FindRule(const std::wstring& name, unsigned command) {
    for (const OptionRule& rule : kRules)
        if ((name == rule.name || (rule.short_name != nullptr && name == rule.short_name)) &&
            (rule.commands & command) != 0)
            return &rule;
    return nullptr;
}

}  // namespace

// On false, error holds the message without the program's name, which Run puts in front, and
// options may be partly filled. On true, either help, the version or the encoding listing was
// asked for, or the command is a known one and has a path or a list to work on.
bool ParseOptions(const std::vector<std::wstring>& arguments, Options& options, std::wstring& error) {
    if (arguments.empty()) {
        error = L"no command given";
        return false;
    }
    // Options that need no command: quillmark --version.
    if (!arguments[0].empty() && arguments[0][0] == L'-') {
        // Looked up with every bit set, since no command is known yet. The four names tested next
        // are all in the table, so the rule is not null where it is used. Arguments after such an
        // option are not looked at.
        const OptionRule* rule = FindRule(arguments[0], kAll);
        if (arguments[0] == L"--help" || arguments[0] == L"-h" || arguments[0] == L"--version" ||
            arguments[0] == L"--list-encodings") {
            (void)rule->apply(options, L"");
            return true;
        }
        error = L"a command comes first: convert, cat, info or kind";
        return false;
    }
    options.command = arguments[0];
    if (options.command == L"help") {
        options.help = true;
        // The empty command makes HelpText give the overview and WriteHelp go on to every
        // command's help.
        options.command.clear();
        return true;
    }
    const unsigned command = CommandBit(options.command);
    if (command == 0) {
        error = L"unknown command '" + options.command + L"'";
        // quillmark letter.cwk
        if (platform::FileExists(options.command)) error += L"; " + Say(text::kCliDidYouMeanCat, {options.command});
        return false;
    }
    bool options_end = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        // A lone \"-\" counts as a path, and so does an empty argument. After \"--\" everything
        // does, which lets a file name begin with a dash.
        if (options_end || argument.empty() || argument[0] != L'-' || argument == L"-") {
            options.paths.push_back(argument);
            continue;
        }
        if (argument == L"--") {
            options_end = true;
            continue;
        }
        // "--name=value" is the same as "--name value".
        const size_t equals = argument.starts_with(L"--") ? argument.find(L'=') : std::wstring::npos;
        // Without an equals sign, equals is npos and substr keeps the whole argument. For
        // \"--eol=crlf\" it is 5, so the name is \"--eol\" and the value \"crlf\". The first sign
        // counts: \"--base=a=b\" has the value \"a=b\". Short options are not split.
        const std::wstring name = argument.substr(0, equals);
        const OptionRule* rule = FindRule(name, command);
        // A switch written with a value, such as \"--quiet=1\", is turned away here as well.
        if (rule == nullptr || (!rule->takes_value && equals != std::wstring::npos)) {
            error = L"unknown option '" + argument + L"' for " + options.command;
            return false;
        }
        std::wstring value;
        if (rule->takes_value) {
            if (equals != std::wstring::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken whatever it looks like, which is what makes \"-o -\"
                // work; \"--report --quiet\" likewise names a file \"--quiet\". Moving i on keeps
                // the value from being read again as a path or an option.
                value = arguments[++i];
            } else {
                error = L"option " + name + L" needs a value";
                return false;
            }
        }
        if (!rule->apply(options, value)) {
            error = L"bad value '" + value + L"' for " + name;
            return false;
        }
    }
    // These three need no file, so they leave before the checks below. A bad option anywhere on
    // the line has already failed by now.
    if (options.help || options.version || options.list_encodings) return true;
    // Only convert has a rule for --files-from, so the other commands need a path of their own.
    // The list is not opened here, so an empty one is not noticed at this point.
    if (options.paths.empty() && !options.files_from) {
        error = options.command + L" needs a file";
        return false;
    }
    // This check and the next refuse options that only affect how a list is read, rather than
    // ignore them without a word.
    if (options.base && !options.files_from) {
        error = L"--base goes with --files-from";
        return false;
    }
    if (options.null_separated && !options.files_from) {
        error = L"-0 goes with --files-from";
        return false;
    }
    return true;
}

// Gives a pointer to a constant text that lasts as long as the program, so the caller has nothing
// to free.
const wchar_t* HelpText(const std::wstring& command) {
    switch (CommandBit(command)) {
        case kConvert: return kConvertHelp;
        case kInfo: return kInfoHelp;
        case kKind: return kKindHelp;
        case kCat: return kCatHelp;
        default: return kOverview;
    }
}

std::wstring VersionText() {
    const char* version = QM_VERSION;
    // Widens the version one char at a time, which is right for ASCII; the fallback gives
    // \"quillmark 0.0.0\".
    return L"quillmark " + std::wstring(version, version + std::char_traits<char>::length(version));
}

}  // namespace quillmark::cli
