// What the fuzz targets share: each input is written to a document file in a
// private folder, handed to one export, and the folder must hold nothing but
// that document afterwards (no output where the rules delete it, no
// temporary file of an embedded document).
#ifndef QM_FUZZ_FUZZ_DOCUMENT_H
#define QM_FUZZ_FUZZ_DOCUMENT_H

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "contracts/ostrel.h"
#include "contracts/result_codes.h"

namespace fuzz {

inline const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path made = std::filesystem::temp_directory_path() / ("ostrel-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        // Embedded documents' temporary files land here too, where they can be seen.
        setenv("TMPDIR", made.c_str(), 1);
        return made;
    }();
    return folder;
}

inline std::string DocumentPath() { return (Folder() / "doc.cwk").string(); }
inline std::string OutputPath() { return (Folder() / "out.txt").string(); }

inline void WriteDocument(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(DocumentPath().c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

// The options an input is read with follow from its size, so that each input
// always runs the same way: embedded documents skipped, extracted, extracted
// and tolerated, and a small output limit shared with them.
inline ExtractOptions OptionsFor(size_t size) {
    ExtractOptions options{};
    std::strcpy(options.charset_name, "UTF-8");
    options.output_limit = QM_NO_OUTPUT_LIMIT;
    const uint32_t flag_sets[] = {
        QM_FLAG_FORM_1,
        QM_FLAG_FORM_1 | QM_FLAG_EXTRACT_EMBEDDED,
        QM_FLAG_FORM_1 | QM_FLAG_EXTRACT_EMBEDDED | QM_FLAG_TOLERATE_EMBEDDED,
        QM_FLAG_FORM_1 | QM_FLAG_EXTRACT_EMBEDDED | QM_FLAG_LIMIT_OUTPUT | QM_FLAG_SHARE_BUDGET,
    };
    options.flags = flag_sets[size % 4];
    if (options.flags & QM_FLAG_LIMIT_OUTPUT) options.output_limit = 64;
    return options;
}

inline ExtractReport ReportFor(size_t size) {
    ExtractReport report{};
    const uint16_t codes[] = {QM_SOURCE_TEXT_LATIN1, QM_SOURCE_TEXT_SHIFT_JIS, QM_SOURCE_TEXT_MAC_ROMAN};
    report.source_text_code = codes[(size / 4) % 3];
    return report;
}

[[noreturn]] inline void Finding(const char* what, int result) {
    std::fprintf(stderr, "finding: %s (result %d)\n", what, result);
    std::abort();
}

inline void ExpectTextResult(int result) {
    const int allowed[] = {QM_OK,         QM_ERR_NO_MEMORY, QM_ERR_CANT_OPEN,      QM_ERR_CANT_READ,
                           QM_ERR_FORMAT, QM_ERR_NO_TEXT,   QM_ERR_STOPPED_BY_OLE, QM_ERR_LENGTH_OVER,
                           QM_ERR_OLE_NOT_SUPPORTED};
    for (int code : allowed) {
        if (result == code) return;
    }
    Finding("a result the filter does not give", result);
}

// Removes the document and the output; anything else left is a finding.
inline void ExpectOnlyDocumentLeft(int result) {
    std::error_code ignored;
    std::filesystem::remove(DocumentPath(), ignored);
    std::filesystem::remove(OutputPath(), ignored);
    if (!std::filesystem::is_empty(Folder())) Finding("a file left behind", result);
}

}  // namespace fuzz

#endif
