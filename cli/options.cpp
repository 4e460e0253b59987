#include "cli/options.h"

#include <cwchar>
#include <functional>

#include "contracts/records.h"

namespace quillmark::cli {

namespace {

const wchar_t kOverview[] =
    L"usage: quillmark COMMAND [options] ...\n"
    L"\n"
    L"Plain text out of AppleWorks documents.\n"
    L"\n"
    L"commands:\n"
    L"  convert   convert documents and folders of documents into text files\n"
    L"  info      show a document's properties\n"
    L"  kind      tell what kind of document a file is\n"
    L"  cat       write a document's text to standard output\n"
    L"\n"
    L"'quillmark COMMAND --help' describes each command.\n";

const wchar_t kConvertHelp[] =
    L"usage: quillmark convert [options] PATH...\n"
    L"\n"
    L"Converts each document into one text file. A folder PATH gives the documents at its top level.\n"
    L"\n"
    L"options:\n"
    L"  -o DIR                 write the text files into DIR (default: beside each document)\n"
    L"  -e NAME                the text's encoding (default UTF-8): ISO-10646-UCS-2, ISO-10646-UCS-4,\n"
    L"                         UTF-8, UTF-16, ChineseGBK, GB18030, ChineseBIG5, EUC-JP, EUC-JP-FIX,\n"
    L"                         WINDOWS31J, ISO-2022-JP, Shift_JIS, Shift_JIS-2004, ISO-2022-JP-2004,\n"
    L"                         EUC-JIS-2004, ISO-8859-1, KoreanKSC\n"
    L"  --little-endian        little-endian byte order for UCS-2, UCS-4 and UTF-16 (default big-endian)\n"
    L"  --add-time             add the date and time to each file name (an existing file is replaced)\n"
    L"  --overwrite ask|yes|no what to do with an existing text file (default: ask on a terminal, else no)\n"
    L"  --source-charset auto|latin1|mac-roman|shift-jis\n"
    L"                         how the documents' own text is encoded (default auto)\n"
    L"  -j N                   convert N documents at once (default: the number of cores)\n"
    L"  --recursive            also enter the subfolders of folder PATHs\n"
    L"  --lang en|ja|zh        the language of the messages (default: from the locale)\n"
    L"\n"
    L"Exit status: 0 when no document failed (skipped ones included), 1 when any failed, 2 for a usage error.\n";

const wchar_t kInfoHelp[] =
    L"usage: quillmark info [--json] [--lang en|ja|zh] FILE...\n"
    L"\n"
    L"Shows the properties of each document: TITLE, AUTHOR, KEYWORD, SUBJECT, COMMENT, MANAGER, COMPANY,\n"
    L"CATEGORY. --json writes them as a JSON array.\n";

const wchar_t kKindHelp[] =
    L"usage: quillmark kind [--lang en|ja|zh] FILE...\n"
    L"\n"
    L"Tells the kind of each file and its protection word, or why it is not an AppleWorks document.\n"
    L"Exit status 1 when any file is not an AppleWorks document.\n";

const wchar_t kCatHelp[] =
    L"usage: quillmark cat [-e NAME] [--lang en|ja|zh] FILE\n"
    L"\n"
    L"Writes the document's text to standard output in encoding NAME (default UTF-8).\n";

enum Command : unsigned { kConvert = 1, kInfo = 2, kKind = 4, kCat = 8, kAll = 15 };

struct OptionRule {
    const wchar_t* name;
    bool takes_value;
    unsigned commands;
    std::function<bool(Options&, const std::wstring& value)> apply;
};

bool ParseJobs(const std::wstring& value, int& jobs) {
    wchar_t* end = nullptr;
    const long number = std::wcstol(value.c_str(), &end, 10);
    if (value.empty() || *end != L'\0' || number < 1 || number > 256) return false;
    jobs = static_cast<int>(number);
    return true;
}

const OptionRule kRules[] = {
    {L"--help", false, kAll, [](Options& o, const std::wstring&) { o.help = true; return true; }},
    {L"-h", false, kAll, [](Options& o, const std::wstring&) { o.help = true; return true; }},
    {L"--lang", true, kAll,
     [](Options& o, const std::wstring& v) {
         o.lang_id = v == L"en" ? 1033 : v == L"ja" ? 1041 : v == L"zh" ? 2052 : 0;
         return o.lang_id != 0;
     }},
    {L"-o", true, kConvert,
     [](Options& o, const std::wstring& v) {
         o.output_folder = v;
         return !v.empty();
     }},
    {L"-e", true, kConvert | kCat,
     [](Options& o, const std::wstring& v) {
         o.encoding = v;
         return true;
     }},
    {L"--little-endian", false, kConvert, [](Options& o, const std::wstring&) { o.little_endian = true; return true; }},
    {L"--add-time", false, kConvert, [](Options& o, const std::wstring&) { o.add_time = true; return true; }},
    {L"--recursive", false, kConvert, [](Options& o, const std::wstring&) { o.recursive = true; return true; }},
    {L"--overwrite", true, kConvert,
     [](Options& o, const std::wstring& v) {
         if (v == L"ask") o.overwrite = OverwriteMode::Ask;
         else if (v == L"yes") o.overwrite = OverwriteMode::Yes;
         else if (v == L"no") o.overwrite = OverwriteMode::No;
         return o.overwrite.has_value();
     }},
    {L"--source-charset", true, kConvert,
     [](Options& o, const std::wstring& v) {
         if (v == L"auto") o.source_text_code = DRV_SOURCE_TEXT_AUTO;
         else if (v == L"latin1") o.source_text_code = QM_SOURCE_TEXT_LATIN1;
         else if (v == L"mac-roman") o.source_text_code = QM_SOURCE_TEXT_MAC_ROMAN;
         else if (v == L"shift-jis") o.source_text_code = QM_SOURCE_TEXT_SHIFT_JIS;
         else return false;
         return true;
     }},
    {L"-j", true, kConvert, [](Options& o, const std::wstring& v) { return ParseJobs(v, o.jobs); }},
    {L"--json", false, kInfo, [](Options& o, const std::wstring&) { o.json = true; return true; }},
};

unsigned CommandBit(const std::wstring& command) {
    if (command == L"convert") return kConvert;
    if (command == L"info") return kInfo;
    if (command == L"kind") return kKind;
    if (command == L"cat") return kCat;
    return 0;
}

}  // namespace

bool ParseOptions(const std::vector<std::wstring>& arguments, Options& options, std::wstring& error) {
    if (arguments.empty()) {
        error = L"no command given";
        return false;
    }
    options.command = arguments[0];
    if (options.command == L"--help" || options.command == L"-h" || options.command == L"help") {
        options.help = true;
        options.command.clear();
        return true;
    }
    const unsigned command = CommandBit(options.command);
    if (command == 0) {
        error = L"unknown command '" + options.command + L"'";
        return false;
    }
    bool options_end = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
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
        const std::wstring name = argument.substr(0, equals);
        const OptionRule* rule = nullptr;
        for (const OptionRule& candidate : kRules)
            if (name == candidate.name && (candidate.commands & command) != 0) rule = &candidate;
        if (rule == nullptr || (!rule->takes_value && equals != std::wstring::npos)) {
            error = L"unknown option '" + argument + L"' for " + options.command;
            return false;
        }
        std::wstring value;
        if (rule->takes_value) {
            if (equals != std::wstring::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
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
    if (options.help) return true;
    if (options.paths.empty()) {
        error = options.command + L" needs a file";
        return false;
    }
    if (command == kCat && options.paths.size() != 1) {
        error = L"cat takes one file";
        return false;
    }
    return true;
}

const wchar_t* HelpText(const std::wstring& command) {
    switch (CommandBit(command)) {
        case kConvert: return kConvertHelp;
        case kInfo: return kInfoHelp;
        case kKind: return kKindHelp;
        case kCat: return kCatHelp;
        default: return kOverview;
    }
}

}  // namespace quillmark::cli
