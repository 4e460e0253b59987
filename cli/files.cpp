#include "cli/files.h"

#include <atomic>
#include <cerrno>

#include "cli/file_steps.h"

namespace quillmark::cli {

namespace {

// A name beside the final one that no other run picks: the process, a
// counter and the clock.
std::wstring TemporaryName(const std::wstring& final_path) {
    static std::atomic<unsigned> counter{0};
    return final_path + L".~qm" + std::to_wstring(steps::ProcessId()) + L"-" + std::to_wstring(counter++) + L"-" +
           std::to_wstring(steps::Ticks() % 100000);
}

}  // namespace

bool OutputFile::Create(const std::wstring& path, bool replace) {
    final_path_ = path;
    if (!replace) {
        written_path_ = path;
        descriptor_ = steps::CreateExclusive(path);
    } else {
        for (int attempt = 0; descriptor_ < 0 && attempt < 100; ++attempt) {
            written_path_ = TemporaryName(path);
            descriptor_ = steps::CreateExclusive(written_path_);
            if (descriptor_ < 0 && errno != EEXIST) break;
        }
    }
    if (descriptor_ < 0) {
        error_number_ = errno;
        written_path_.clear();
        return false;
    }
    return true;
}

bool OutputFile::Write(const char* bytes, size_t length) {
    if (WriteAll(descriptor_, bytes, length)) return true;
    error_number_ = errno;
    return false;
}

bool OutputFile::Commit() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    // A new file needs no trip to the disk: the space for its data is
    // taken as it is written, so a full disk fails the write itself.
    const bool replacing = written_path_ != final_path_;
    if (!steps::FlushAndClose(descriptor, replacing) ||
        (replacing && !steps::MoveOver(written_path_, final_path_))) {
        error_number_ = errno;
        Discard();
        return false;
    }
    written_path_.clear();
    return true;
}

bool WriteAll(int descriptor, const char* bytes, size_t length) {
    while (length > 0) {
        const int64_t written = steps::WriteSome(descriptor, bytes, length);
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

void OutputFile::Discard() {
    if (descriptor_ >= 0) steps::Close(descriptor_);
    descriptor_ = -1;
    if (!written_path_.empty()) steps::Remove(written_path_);
    written_path_.clear();
}

}  // namespace quillmark::cli
