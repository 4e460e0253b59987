// What the fuzz targets share: each input starts with option bytes that
// choose how its document is read (flags, target encoding, byte order,
// source text, separator, limit), so that the fuzzer explores the options as
// well as the document; the rest is the document. It is written to a file
// in a private folder inside the build tree, handed to one export, and the
// folder must hold nothing but that document afterwards (no output where the
// rules delete it, no temporary file or log of an embedded document).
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

// Beside the fuzz programs, so that nothing of a run lands outside the build,
// and removed at exit. Never destroyed, so that the removal still knows it.
inline const std::filesystem::path& Folder() {
    static const std::filesystem::path* const folder = [] {
        auto* made = new std::filesystem::path(std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                               "scratch" / ("ostrel-fuzz-" + std::to_string(getpid())));
        std::filesystem::create_directories(*made);
        // Embedded documents' temporary files and the stream export's log land
        // here too, where they can be seen.
        setenv("TMPDIR", made->c_str(), 1);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return made;
    }();
    return *folder;
}

inline std::string DocumentPath() { return (Folder() / "doc.cwk").string(); }
inline std::string OutputPath() { return (Folder() / "out.txt").string(); }
// Where the exports write their debug logs (flag 0x10000).
inline std::string OutputLogPath() { return (Folder() / "out.txt.log").string(); }
inline std::string StreamLogPath() { return (Folder() / "doc.cwk.log").string(); }

// Every target the converter knows, and one it does not.
inline constexpr const char* kTargets[] = {
    "UTF-8",      "ISO-10646-UCS-2", "UTF-16",           "ISO-10646-UCS-4",
    "ChineseGBK", "GB18030",         "ChineseBIG5",      "KoreanKSC",
    "EUC-JP",     "EUC-JP-FIX",      "EUC-JIS-2004",     "WINDOWS31J",
    "Shift_JIS",  "Shift_JIS-2004",  "ISO-2022-JP",      "ISO-2022-JP-2004",
    "ISO-8859-1", "MACINTOSH",       "NO-SUCH-ENCODING",
};
static_assert(std::size(kTargets) == 19);

// Option bytes at the start of every input:
//   0  flags: no fillers, no quotes, own separator, refuse embedded, debug log,
//      extract embedded, tolerate embedded, limit output (bit 0 to bit 7)
//   1  bit 0 shared budget, bit 1 temporary files beside the output, bit 2
//      little-endian, bits 3-5 output form (0-4 form 1-5, 5-7 none), bits
//      6-7 the dispatcher's export (dispatcher_fuzzer.cpp)
//   2  target encoding (of kTargets, modulo their count)
//   3  source text: Latin-1, Shift-JIS, Mac Roman, or another code (bits 0-1);
//      bits 2-7 n: the dispatcher target's stream refuses the write that
//      reaches byte n * n (0: none)
//   4  separator byte
//   5  output limit, big-endian, with 6
// An input shorter than that is a document read with all-zero options.
inline constexpr size_t kOptionBytes = 7;

struct Input {
    const uint8_t* document;
    size_t document_size;
    ExtractOptions options;
    ExtractReport report;
    uint8_t dispatcher_export;  // 0 to 3
    uint32_t refused_byte;      // 0: no write is refused
};

inline Input ReadInput(const uint8_t* data, size_t size) {
    uint8_t choice[kOptionBytes] = {};
    if (size >= kOptionBytes) {
        std::memcpy(choice, data, kOptionBytes);
        data += kOptionBytes;
        size -= kOptionBytes;
    }
    const uint32_t refusal = choice[3] >> 2;
    Input input{data, size, {}, {}, static_cast<uint8_t>(choice[1] >> 6), refusal * refusal};
    ExtractOptions& options = input.options;
    std::strcpy(options.charset_name, kTargets[choice[2] % std::size(kTargets)]);
    constexpr uint32_t kFirstByteFlags[] = {QM_FLAG_NO_FILLERS,        QM_FLAG_NO_QUOTES,   QM_FLAG_CUSTOM_SEPARATOR,
                                            QM_FLAG_REFUSE_EMBEDDED,   QM_FLAG_DEBUG_LOG,   QM_FLAG_EXTRACT_EMBEDDED,
                                            QM_FLAG_TOLERATE_EMBEDDED, QM_FLAG_LIMIT_OUTPUT};
    for (int bit = 0; bit < 8; ++bit) {
        if (choice[0] & (1u << bit)) options.flags |= kFirstByteFlags[bit];
    }
    if (choice[1] & 1) options.flags |= QM_FLAG_SHARE_BUDGET;
    if (choice[1] & 2) options.embedded_options = QM_EMBED_TEMP_BESIDE_OUTPUT;
    options.byte_order = (choice[1] & 4) ? 0 : 1;
    const unsigned form = (choice[1] >> 3) & 7;
    if (form < 5) options.flags |= QM_FLAG_FORM_1 << form;
    options.cell_separator = choice[4];
    options.output_limit =
        (options.flags & QM_FLAG_LIMIT_OUTPUT) ? (uint32_t{choice[5]} << 8 | choice[6]) : QM_NO_OUTPUT_LIMIT;
    const uint16_t codes[] = {QM_SOURCE_TEXT_LATIN1, QM_SOURCE_TEXT_SHIFT_JIS, QM_SOURCE_TEXT_MAC_ROMAN, 7};
    input.report.source_text_code = codes[choice[3] % 4];
    return input;
}

inline void WriteDocument(const Input& input) {
    std::FILE* file = std::fopen(DocumentPath().c_str(), "wb");
    if (file == nullptr) std::abort();
    if (input.document_size > 0 && std::fwrite(input.document, 1, input.document_size, file) != input.document_size)
        std::abort();
    std::fclose(file);
}

[[noreturn]] inline void Finding(const char* what, int result) {
    std::fprintf(stderr, "finding: %s (result %d)\n", what, result);
    std::abort();
}

inline void ExpectTextResult(int result) {
    const int allowed[] = {
        QM_OK,         QM_ERR_NO_MEMORY, QM_ERR_CANT_OPEN,      QM_ERR_CANT_WRITE,  QM_ERR_CANT_READ,
        QM_ERR_FORMAT, QM_ERR_NO_TEXT,   QM_ERR_STOPPED_BY_OLE, QM_ERR_LENGTH_OVER, QM_ERR_OLE_NOT_SUPPORTED};
    for (int code : allowed) {
        if (result == code) return;
    }
    Finding("a result the filter does not give", result);
}

// Removes the document, the output and the logs; anything else left is a
// finding.
inline void ExpectOnlyDocumentLeft(int result) {
    std::error_code ignored;
    for (const std::string& path : {DocumentPath(), OutputPath(), OutputLogPath(), StreamLogPath()})
        std::filesystem::remove(path, ignored);
    if (!std::filesystem::is_empty(Folder())) Finding("a file left behind", result);
}

}  // namespace fuzz

#endif
