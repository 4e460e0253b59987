/*
 * Opens, fills and closes a run's report, checking first that the file at its path may be
 * overwritten. The first write error is kept while later rows are still tried, and Close hands it
 * back.
 */
#include "engine/job/report_file.h"

#include <cerrno>
#include <cstring>

#include "engine/platform/file_system.h"

namespace quillmark {

namespace {

// What every row starts with.
constexpr char kRowStart[] = "{\"input\": ";

// Compares the first 10 bytes with the row start, without its closing null. A file that cannot be
// opened counts as no report.
bool IsReportOrEmpty(const std::wstring& path) {
    std::FILE* file = platform::OpenStream(path, "rb");
    if (file == nullptr) return false;
    char start[sizeof kRowStart] = {};
    const size_t got = std::fread(start, 1, sizeof kRowStart - 1, file);
    std::fclose(file);
    return got == 0 || (got == sizeof kRowStart - 1 && std::memcmp(start, kRowStart, got) == 0);
}

}  // namespace

ReportFile::~ReportFile() { (void)Close(); }

ReportFile::Opened ReportFile::Open(const std::wstring& path, const RunSources& sources) {
    platform::FileId there;
    if (platform::IdentifyFile(path, there)) {
        if (sources.Contains(there)) return Opened::IsASource;
        if (!platform::IsFolder(path) && !IsReportOrEmpty(path)) return Opened::NotAReport;
    }
    // Opening with "wb" empties the file, so the checks above must come first. A folder passes
    // them and is left to fail here.
    file_ = platform::OpenStream(path, "wb");
    if (file_ == nullptr) {
        error_number_ = errno;
        return Opened::Failed;
    }
    (void)platform::IdentifyFile(path, id_);
    return Opened::Yes;
}

void ReportFile::Add(const std::string& row) {
    if (file_ == nullptr) return;
    errno = 0;
    // Flushed after each row, so that finished rows do not wait in the buffer.
    if ((std::fwrite(row.data(), 1, row.size(), file_) != row.size() || std::fflush(file_) != 0) && error_number_ == 0)
        error_number_ = errno != 0 ? errno : EIO;
}

int ReportFile::Close() {
    if (file_ == nullptr) return error_number_;
    errno = 0;
    if (std::fclose(file_) != 0 && error_number_ == 0) error_number_ = errno != 0 ? errno : EIO;
    // A second Close, such as the destructor's, then only returns the stored error.
    file_ = nullptr;
    return error_number_;
}

}  // namespace quillmark
