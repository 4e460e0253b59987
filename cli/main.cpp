// quillmark: AppleWorks documents to plain text on the command line.
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cli/commands.h"
#include "cli/console.h"
#include "cli/encodings.h"
#include "cli/options.h"
#include "engine/dispatch/call_layer.h"
#include "engine/dispatch/drovix_dispatcher.h"
#include "engine/platform/code_page.h"
#include "engine/platform/system_places.h"
#include "engine/text/local_text.h"

namespace quillmark::cli {

namespace {

// Messages follow --lang, else the locale, else English.
void ChooseLanguage(int lang_id) {
    if (lang_id == 0) lang_id = platform::SystemDefaultLocaleId();
    if (lang_id != text::kLangChinese && lang_id != text::kLangJapanese) lang_id = text::kLangEnglish;
    text::SetTextLangId(lang_id);
    text::SetUiLanguage(lang_id == text::kLangChinese ? 1 : lang_id == text::kLangJapanese ? 3 : 2);
}

// The overview, then every command's help: the whole manual in one text.
void WriteHelp(const std::wstring& command) {
    Write(stdout, HelpText(command));
    if (!command.empty()) return;
    for (const wchar_t* each : {L"convert", L"cat", L"info", L"kind"}) Write(stdout, HelpText(each));
}

int Run(const std::vector<std::wstring>& arguments) {
    Options options;
    std::wstring error;
    if (!ParseOptions(arguments, options, error)) {
        WriteLine(stderr, Escaped(L"quillmark: " + error));
        WriteLine(stderr, L"Try 'quillmark " + (options.command.empty() ? L"" : options.command + L" ") + L"--help'.");
        return kExitUsage;
    }
    if (options.help || options.version || options.list_encodings) {
        if (options.help) WriteHelp(options.command);
        if (options.version) WriteLine(stdout, VersionText());
        if (options.list_encodings)
            for (const std::wstring& line : EncodingListing()) WriteLine(stdout, line);
        return ReportStandardOutputFailure() ? kExitFailed : 0;
    }
    ChooseLanguage(options.lang_id);
    // The dispatcher's console lines would mix with the progress and the
    // text of cat; failures are reported with their messages instead.
    SetConsoleLog(nullptr);
    DrovixDispatcher dispatcher;
    if (options.command == L"convert") return RunConvert(options, dispatcher);
    if (options.command == L"info") return RunInfo(options, dispatcher);
    if (options.command == L"kind") return RunKind(options, dispatcher);
    return RunCat(options, dispatcher);
}

}  // namespace

}  // namespace quillmark::cli

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> arguments(argv + 1, argv + argc);
    return quillmark::cli::Run(arguments);
}
#else
int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Every document's extraction takes and frees its buffers (the larger
    // ones a megabyte or more); mapping them afresh each time, and giving
    // them back, makes the kernel zero pages and flush the other workers'
    // address translations, which cost more than the conversions. Kept in
    // the process, they are reused.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // Each worker's heap is made usable in one step rather than grown a few
    // pages at a time while its first documents are read: every such step
    // locks the address space against the page faults of all the others.
    mallopt(M_TOP_PAD, 32 << 20);
#endif
    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(quillmark::platform::FromSystemCodePage(argv[i]));
    return quillmark::cli::Run(arguments);
}
#endif
