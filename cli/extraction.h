// One document's text through the dispatcher's stream export, with the line
// ends the user chose: into a text file for convert (the document job's
// sink), onto standard output for cat.
#ifndef QM_CLI_EXTRACTION_H
#define QM_CLI_EXTRACTION_H

#include <atomic>
#include <cstdint>
#include <string>

#include "cli/line_ends.h"
#include "contracts/records.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/job/document_job.h"

namespace quillmark::cli {

// The values every document of a command receives.
struct TextRequest {
    ExtractOptions options{};
    int32_t source_text_code = DRV_SOURCE_TEXT_AUTO;
    int unit_size = 1;  // bytes per code unit of the encoding
    bool big_endian = true;
    LineEnd line_end = LineEnd::Lf;
};

// Writes the text into writer; a damaged document leaves the text read
// before the damage in it, ended like any other. Once stop is set, the next
// write fails, which ends the extraction.
[[nodiscard]] Extraction ExtractText(Dispatcher& dispatcher, const std::string& reader_path, uint64_t source_size,
                                     const TextRequest& request, LineEndWriter& writer, const std::atomic<int>& stop);

// The stream export into the job's text file.
class StreamExport final : public TextSink {
public:
    StreamExport(Dispatcher& dispatcher, const TextRequest& request, const std::atomic<int>& stop)
        : dispatcher_(dispatcher), request_(request), stop_(stop) {}
    bool NeedsName() const override { return false; }
    Extraction Extract(const std::string& reader_path, uint64_t source_size, TextFile& output) override;

private:
    Dispatcher& dispatcher_;
    const TextRequest& request_;
    const std::atomic<int>& stop_;
};

// The kind name and protection word of a document; the code is 0 only for
// an AppleWorks document.
struct DocumentKind {
    int32_t code = 0;
    std::string name;
    int32_t protection = 0;
};
[[nodiscard]] DocumentKind DetectKind(Dispatcher& dispatcher, const std::string& reader_path);

// "word processing, AppleWorks 6": the kind in words, and the format version
// from the document's first byte when it is one the reader knows.
[[nodiscard]] std::wstring KindInWords(const std::string& kind_name, int first_byte);
// Only the kind: "drawing".
[[nodiscard]] std::wstring KindWord(const std::string& kind_name);

}  // namespace quillmark::cli

#endif
