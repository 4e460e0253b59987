// The command line's texts for files it cannot read.
#include "cli/commands.h"
#include "cli/console.h"
#include "contracts/result_codes.h"
#include "engine/dispatch/call_layer.h"
#include "engine/text/local_text.h"
#include "engine/text/text_ids.h"

namespace quillmark::cli {

std::wstring FailureText(int32_t code) {
    switch (code) {
        case QM_ERR_FILE_NOT_FOUND: return text::LocalText(text::kCliNoSuchFile);
        case QM_ERR_CANT_DETECT_FILE:
        case QM_ERR_NOT_SUPPORTED: return text::LocalText(text::kCliNotAppleWorks);
        case QM_ERR_ENCRYPTED: return text::LocalText(text::kCliProtected);
        case QM_ERR_PATH_TOO_LONG: return text::LocalText(text::kCliPathRefused);
        default: break;
    }
    const int text_id = ErrorTextId(code);
    const std::wstring message = text_id != 0 ? text::LocalText(text_id) + L" " : L"";
    return message + L"(" + std::to_wstring(code) + L")";
}

void ReportProblem(const std::wstring& name, const std::wstring& text) { WriteLine(stderr, name + L": " + text); }

}  // namespace quillmark::cli
