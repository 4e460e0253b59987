// A run's report (the command line's --report FILE): one JSON object per
// document (JSON Lines, rows from report_row.h), written as each document is
// done, so that a run that is killed leaves the rows of what it did; for
// scripts and for the map step of a batch spread over many machines.
#ifndef QM_ENGINE_JOB_REPORT_FILE_H
#define QM_ENGINE_JOB_REPORT_FILE_H

#include <cstdio>
#include <string>

#include "engine/job/document_job.h"

namespace quillmark {

class ReportFile {
public:
    enum class Opened { Yes, IsASource, NotAReport, Failed };

    ReportFile() = default;
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    ~ReportFile();

    // A report never takes the place of a document of the run, nor of a file
    // that is no report (a mistyped glob gives a document's name): only an
    // empty file or an earlier report is replaced.
    [[nodiscard]] Opened Open(const std::wstring& path, const RunSources& sources);
    // The file, so that no text of the run replaces it.
    [[nodiscard]] const platform::FileId& Id() const { return id_; }
    void Add(const std::string& row);
    // 0, or the system error number of the first failed write.
    [[nodiscard]] int Close();
    [[nodiscard]] int ErrorNumber() const { return error_number_; }

private:
    std::FILE* file_ = nullptr;
    int error_number_ = 0;
    platform::FileId id_;
};

}  // namespace quillmark

#endif
