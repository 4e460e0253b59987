#include "engine/runner/output_file.h"

#include <cwchar>
#include <random>

#include "engine/platform/code_page.h"

namespace quillmark {

namespace {

// Names taken by other files are passed over; this many in a row means the
// folder is not usable rather than unlucky.
constexpr int kAttempts = 100;

// "report.txt" -> "report.~qm" and six hex digits: beside its output, and
// told apart from it and from other runs' partial files.
std::wstring PartialName(const std::wstring& output_path) {
    thread_local std::mt19937 random{std::random_device{}()};
    wchar_t digits[8] = {};
    std::swprintf(digits, std::size(digits), L"%06x", static_cast<unsigned>(random() & 0xffffff));
    const size_t dot = output_path.rfind(L'.');
    const size_t stem = dot != std::wstring::npos && dot + 4 == output_path.size() ? dot : output_path.size();
    return output_path.substr(0, stem) + L".~qm" + digits;
}

}  // namespace

OutputFile::Outcome OutputFile::Create(const std::wstring& path) {
    if (!platform::ToSystemCodePage(path, native_capacity_)) return Outcome::TooLong;
    if (!partial_.BeginCreating()) return Outcome::RunEnding;
    const platform::CreateResult result = platform::CreateNewFile(path, id_);
    if (result == platform::CreateResult::Failed) system_error_ = platform::LastSystemError();
    partial_.Created(result == platform::CreateResult::Created, path);
    if (result == platform::CreateResult::NameTaken) return Outcome::NameTaken;
    if (result == platform::CreateResult::Failed) return Outcome::Failed;
    path_ = path;
    created_ = true;
    return Outcome::Ready;
}

OutputFile::Outcome OutputFile::CreateNew(const std::wstring& output_path) {
    output_path_ = output_path;
    return Create(output_path);
}

OutputFile::Outcome OutputFile::CreateBeside(const std::wstring& output_path) {
    output_path_ = output_path;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const Outcome outcome = Create(PartialName(output_path));
        if (outcome != Outcome::NameTaken) return outcome;
    }
    return Outcome::Failed;
}

bool OutputFile::Finish() {
    if (!created_) return false;
    if (path_ != output_path_ && !platform::MoveIntoPlace(path_, output_path_)) {
        system_error_ = platform::LastSystemError();
        Abandon();
        return false;
    }
    created_ = false;
    if (partial_.Forget() || path_ != output_path_) return true;
    // A signal's handler took the file first and removed it, but the
    // conversion may have made it again by opening it for writing: what is
    // there now is this conversion's partial text.
    platform::RemoveFile(path_);
    return false;
}

void OutputFile::Abandon() {
    if (created_) platform::RemoveOwnFile(path_, id_);
    created_ = false;
    (void)partial_.Forget();
}

}  // namespace quillmark
