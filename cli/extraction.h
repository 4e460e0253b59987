// One document's text through the dispatcher's stream export, with the line
// ends the user chose, and what the command line reports about it: the
// result code, the bytes written, the characters the encoding could not
// hold, the embedded documents passed over.
#ifndef QM_CLI_EXTRACTION_H
#define QM_CLI_EXTRACTION_H

#include <atomic>
#include <cstdint>
#include <string>

#include "cli/line_ends.h"
#include "contracts/records.h"
#include "engine/dispatch/dispatcher.h"

namespace quillmark::cli {

// The values every document of a command receives.
struct TextRequest {
    ExtractOptions options{};
    int32_t source_text_code = DRV_SOURCE_TEXT_AUTO;
    int unit_size = 1;  // bytes per code unit of the encoding
    bool big_endian = true;
    LineEnd line_end = LineEnd::Lf;
};

struct Extraction {
    int32_t code = 0;               // the dispatcher's result
    bool sink_failed = false;       // the text could not be written (or the run was stopped)
    bool has_text = false;          // anything but line ends
    uint64_t bytes = 0;             // written, line ends included
    uint32_t substituted = 0;       // characters that became '?'
    int embedded_passed_over = 0;   // embedded documents that could not be read
    int64_t damaged_at = -1;        // damaged: the byte of the document its reader had reached
};

// Writes the text into writer; a damaged document leaves the text read
// before the damage in it, ended like any other. Once stop is set, the next
// write fails, which ends the extraction.
[[nodiscard]] Extraction ExtractText(Dispatcher& dispatcher, const std::string& reader_path, const TextRequest& request,
                                     LineEndWriter& writer, const std::atomic<int>& stop);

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
// Drawings and paintings hold no text the reader can give.
[[nodiscard]] bool IsPictureKind(const std::string& kind_name);

}  // namespace quillmark::cli

#endif
