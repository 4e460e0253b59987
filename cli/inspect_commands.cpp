// quillmark info, kind and cat: one dispatcher operation per file.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/console.h"
#include "contracts/merrow.h"
#include "contracts/result_codes.h"
#include "engine/adding/adding.h"
#include "engine/dispatch/call_layer.h"
#include "engine/encoding/encoding_choice.h"
#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"
#include "engine/text/local_text.h"
#include "engine/text/text_ids.h"

namespace quillmark::cli {

namespace {


std::optional<std::string> NativePath(const std::wstring& path) {
    return platform::ToSystemCodePage(path, QM_PATH_CAPACITY);
}

// A file that is no readable document gets a clear reason first.
int32_t CheckDocument(Dispatcher& dispatcher, const std::wstring& path) {
    return platform::FileExists(path) ? CheckCandidate(dispatcher, path) : QM_ERR_FILE_NOT_FOUND;
}

std::wstring Slot(const char* slot, size_t width) { return platform::FromUtf8(std::string(slot, strnlen(slot, width))); }

std::wstring JsonString(const std::wstring& text) {
    std::wstring out = L"\"";
    for (wchar_t c : text) {
        if (c == L'"' || c == L'\\') {
            out += L'\\';
            out += c;
        } else if (c < 0x20) {
            wchar_t escaped[8];
            std::swprintf(escaped, 8, L"\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + L"\"";
}

}  // namespace

int RunInfo(const Options& options, Dispatcher& dispatcher) {
    struct Label {
        const wchar_t* name;
        const char (DocProperties::*slot)[1028];
    };
    const Label labels[] = {{L"TITLE", &DocProperties::title},     {L"AUTHOR", &DocProperties::author},
                            {L"KEYWORD", &DocProperties::keyword}, {L"SUBJECT", &DocProperties::subject},
                            {L"COMMENT", &DocProperties::comment}, {L"MANAGER", &DocProperties::manager},
                            {L"COMPANY", &DocProperties::company}, {L"CATEGORY", &DocProperties::category}};
    ExtractOptions request = *MakeExtractOptions(L"UTF-8", kUnicodeGroup, false);
    auto properties = std::make_unique<DocProperties>();
    int status = 0;
    if (options.json) WriteLine(stdout, L"[");
    for (size_t i = 0; i < options.paths.size(); ++i) {
        const std::wstring& path = options.paths[i];
        int32_t result = CheckDocument(dispatcher, path);
        if (result == 0) {
            *properties = {};
            result = dispatcher.GetProperty(NativePath(path)->c_str(), request, *properties, DRV_SOURCE_TEXT_AUTO);
        }
        const std::wstring why = result != 0 ? text::LocalText(text::kCliNoProperties) + L": " + FailureText(result) : L"";
        if (result != 0) status = 1;
        if (options.json) {
            std::wstring object = L"  {\"file\": " + JsonString(path);
            if (result != 0) {
                object += L", \"error\": " + JsonString(why);
            } else {
                for (const Label& label : labels)
                    object += L", \"" + std::wstring(label.name) + L"\": " + JsonString(Slot((*properties).*label.slot, 1028));
            }
            WriteLine(stdout, object + (i + 1 < options.paths.size() ? L"}," : L"}"));
            continue;
        }
        if (result != 0) {
            ReportProblem(path, why);
            continue;
        }
        if (options.paths.size() > 1) WriteLine(stdout, path + L":");
        for (const Label& label : labels)
            WriteLine(stdout, std::wstring(label.name) + L": " + Slot((*properties).*label.slot, 1028));
    }
    if (options.json) WriteLine(stdout, L"]");
    return status;
}

int RunKind(const Options& options, Dispatcher& dispatcher) {
    int status = 0;
    for (const std::wstring& path : options.paths) {
        const auto native = NativePath(path);
        FileKindInfo kind{};
        int32_t result = !native ? QM_ERR_PATH_TOO_LONG : dispatcher.GetFileKind(native->c_str(), kind);
        kind.kind_name[sizeof kind.kind_name - 1] = '\0';
        if (result == 0 && !IsAppleWorksKind(kind.kind_name)) result = QM_ERR_NOT_SUPPORTED;
        if (result != 0) {
            status = 1;
            ReportProblem(path, FailureText(result));
            continue;
        }
        WriteLine(stdout, path + L": " + platform::FromSystemCodePage(kind.kind_name) + L", protection " +
                              std::to_wstring(kind.protection));
    }
    return status;
}

int RunCat(const Options& options, Dispatcher& dispatcher) {
    const std::wstring& path = options.paths[0];
    const auto encoding = FindEncoding(options.encoding);
    if (!encoding) {
        WriteLine(stderr, L"quillmark: unknown encoding '" + options.encoding + L"'");
        return 2;
    }
    int32_t result = CheckDocument(dispatcher, path);
    if (result == 0) {
        const ExtractOptions request = *MakeExtractOptions(options.encoding, encoding->group, false);
        MerrowStream output = MerrowStandardOutput();
        std::fflush(stdout);
        result = output == nullptr ? QM_ERR_NO_MEMORY
                                   : dispatcher.GetTextToStream(NativePath(path)->c_str(), output, request,
                                                                ReportErrorToConsole, DRV_SOURCE_TEXT_AUTO);
        MerrowReleaseStream(output);
    }
    if (result == 0) return 0;
    ReportProblem(path, text::LocalText(text::kFailed) + L" " + FailureText(result));
    return 1;
}

}  // namespace quillmark::cli
