// What the commands share: the texts for documents that cannot be read, the
// encoding of the text and the request every document receives.
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/texts.h"
#include "contracts/result_codes.h"
#include "engine/encoding/encoding_choice.h"

namespace quillmark::cli {

// The system error is weighed before the code: once it counts as a shortage, its reason is the
// whole message, and neither the code nor the offset is used. A negative damaged_at means that no
// offset is known, while 0 is a real one, the first byte.
std::wstring FailureText(int32_t code, int64_t damaged_at, int system_error) {
    if (IsShortage(system_error)) return Say(text::kCliCannotRead, {SystemReason(system_error)});
    switch (code) {
        case QM_ERR_FILE_NOT_FOUND: return Say(text::kCliNoSuchFile);
        case QM_ERR_CANT_DETECT_FILE:
        case QM_ERR_NOT_SUPPORTED: return Say(text::kCliNotAppleWorks);
        case QM_ERR_ENCRYPTED: return Say(text::kCliProtected);
        case QM_ERR_PATH_TOO_LONG: return Say(text::kCliPathRefused);
        case QM_ERR_NO_TEXT: return Say(text::kCliNoText);
        default: break;
    }
    // Comes after the switch, so a code named there keeps its own text; whatever is no damage
    // either is shown by its number.
    if (IsDamage(code))
        return damaged_at >= 0 ? Say(text::kCliDamagedAt, {std::to_wstring(damaged_at)}) : Say(text::kCliDamaged);
    return Say(text::kCliConvertFailed, {std::to_wstring(code)});
}

void ReportProblem(const std::wstring& name, const std::wstring& text) {
    WriteLine(stderr, Escaped(name + L": " + text));
}

// An empty result has already been reported, with the listing, so the caller has only to stop.
std::optional<EncodingChoice> EncodingOfOptions(const Options& options) {
    auto encoding = ChooseEncoding(options.encoding, options.little_endian);
    if (!encoding) {
        WriteLine(stderr, Escaped(L"quillmark: unknown encoding '" + options.encoding + L"'; the encodings are:"));
        for (const std::wstring& line : EncodingListing()) WriteLine(stderr, L"  " + line);
    }
    return encoding;
}

TextRequest MakeTextRequest(const Options& options, const EncodingChoice& encoding) {
    TextRequest request;
    // The encoding names are ASCII, so they always reach the dispatcher.
    request.options = *MakeExtractOptions(encoding.name, encoding.group, encoding.little_endian);
    if (options.embedded) request.options.flags |= QM_FLAG_EXTRACT_EMBEDDED | QM_FLAG_TOLERATE_EMBEDDED;
    request.source_text_code = options.source_text_code;
    request.unit_size = encoding.unit_size;
    // Taken from the encoding chosen, not from the options, so that it agrees with the order
    // passed to MakeExtractOptions above.
    request.big_endian = !encoding.little_endian;
    request.line_end = options.line_end;
    return request;
}

// True means failure, and the message is out by then; Run turns it into kExitFailed. It finishes
// the stream, so it belongs after the last output.
bool ReportStandardOutputFailure() {
    const int failure = FinishStandardOutput();
    if (failure == 0) return false;
    WriteLine(stderr,
              L"quillmark: " + Say(text::kCliCannotWrite, {Say(text::kCliStandardOutput), SystemReason(failure)}));
    return true;
}

}  // namespace quillmark::cli
