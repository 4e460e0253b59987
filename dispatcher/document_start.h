// Reading the start of a document to recognise it. Only a bounded prefix is
// ever read: recognition and the text sample never need the whole file.
#ifndef QM_DISPATCHER_DOCUMENT_START_H
#define QM_DISPATCHER_DOCUMENT_START_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "contracts/caldrun.h"

namespace drovix {

using Bytes = std::vector<uint8_t>;

// Enough for every header field recognition looks at.
inline constexpr size_t kHeaderBytes = 512;
// Enough to sample the text of a large document.
inline constexpr size_t kSampleBytes = 1 << 20;

struct FileCloser {
    void operator()(CdrFile file) const { CdrCloseFile(file); }
};
using OpenFile = std::unique_ptr<CdrFileRec, FileCloser>;

// Opens the file at path for reading. 0 when it is open; 21 when no file is
// there; 22 when it cannot be opened (a folder, a FIFO or a device among
// them); 2001 for a null path or one that does not fit a path field.
[[nodiscard]] int32_t OpenDocument(const char* path, OpenFile& file);

// Whether the first count bytes at bytes carry the "BOBO" signature.
[[nodiscard]] bool HasSignature(const uint8_t* bytes, size_t count);

// Reads up to max_bytes from the start of the file at path and checks that it
// is an AppleWorks document ("BOBO" at offset 4). 0 when it is; 21 when no
// file is there; 2001 for anything else, a null path or one that does not fit
// a path field included. start is empty unless the result is 0.
[[nodiscard]] int32_t RecogniseDocument(const char* path, size_t max_bytes, Bytes& start);

}  // namespace drovix

#endif
