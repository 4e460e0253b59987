// --report FILE: one JSON object per document, one a line (JSON Lines), for
// scripts and for the map step of a batch spread over many machines.
#ifndef QM_CLI_REPORT_H
#define QM_CLI_REPORT_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace quillmark::cli {

struct ReportEntry {
    std::wstring input;
    std::wstring output;  // empty when no text file was kept
    std::wstring kind;    // in words; empty when not known
    const char* result;   // converted, no text, failed, damaged, skipped
    int32_t code;
    uint64_t bytes;
    uint32_t substituted;
    int embedded_passed_over;
    int64_t damaged_at;   // -1 when not damaged, or not known
    std::wstring message;
};

class ReportFile {
public:
    ReportFile() = default;
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    ~ReportFile();

    [[nodiscard]] bool Open(const std::wstring& path);
    void Add(const ReportEntry& entry);
    // 0, or the system error number of the first failed write.
    [[nodiscard]] int Close();
    [[nodiscard]] int ErrorNumber() const { return error_number_; }

private:
    std::FILE* file_ = nullptr;
    int error_number_ = 0;
};

// A JSON string. A byte of a file name that is no UTF-8 is written as the
// escape \udcXX (U+DC80 + byte), which readers that keep such names (Python's
// surrogateescape) turn back into the byte.
[[nodiscard]] std::string JsonString(const std::wstring& text);

}  // namespace quillmark::cli

#endif
