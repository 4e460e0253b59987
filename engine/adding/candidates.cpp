#include <algorithm>

#include "contracts/result_codes.h"
#include "engine/adding/adding.h"
#include "engine/platform/code_page.h"
#include "engine/text/local_text.h"
#include "engine/text/text_ids.h"

namespace quillmark {

namespace {

// The candidate's path reaches the dispatcher in a buffer of this size.
constexpr size_t kCandidatePathCapacity = 255;

const std::string_view kAppleWorksKinds[] = {kKindAppleWorks6, kKindWordProcessing, kKindSpreadsheet, kKindDatabase,
                                             kKindPainting,    kKindDrawing,        kKindPresentation};

}  // namespace

bool IsAppleWorksKind(std::string_view kind_name) {
    return std::find(std::begin(kAppleWorksKinds), std::end(kAppleWorksKinds), kind_name) != std::end(kAppleWorksKinds);
}

int32_t CheckCandidate(Dispatcher& dispatcher, const std::wstring& path) {
    const auto native = platform::ToSystemCodePage(path, kCandidatePathCapacity);
    if (!native) return QM_ERR_PATH_TOO_LONG;
    FileKindInfo kind{};
    const int32_t result = dispatcher.GetFileKind(native->c_str(), kind);
    if (result != 0) return result;
    // The comparison below reads up to a null, so the last byte is forced to one in case the name
    // fills the buffer.
    kind.kind_name[sizeof kind.kind_name - 1] = '\0';
    if (!IsAppleWorksKind(kind.kind_name)) return QM_ERR_NOT_SUPPORTED;
    if (kind.protection != 0) return QM_ERR_ENCRYPTED;
    return 0;
}

bool AcceptCandidate(Dispatcher& dispatcher, const std::wstring& path) { return CheckCandidate(dispatcher, path) == 0; }

FileEntry MakeCandidateEntry(std::wstring name, std::wstring folder) {
    FileEntry entry;
    entry.name = std::move(name);
    entry.folder = std::move(folder);
    // The status is left for the caller, as the folder scan sets it.
    entry.encrypt_state = text::LocalText(text::kUnencrypted);
    return entry;
}

}  // namespace quillmark
