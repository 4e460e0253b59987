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

// A document open for reading at offsets. Where the path names a descriptor
// this process holds (on Linux /proc/self/fd/N, the way the engine hands over
// the documents it keeps open), it is read through that descriptor instead
// of being opened again: kind detection and the sample then cost no open of
// their own.
class DocumentFile {
public:
    DocumentFile() = default;
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;

    // 0 when it is open; 21 when no file is there; 22 when it cannot be
    // opened (a folder, a FIFO or a device among them); 2001 for a null path
    // or one that does not fit a path field.
    [[nodiscard]] int32_t Open(const char* path);
    // Up to count bytes from at into bytes; how many arrived.
    [[nodiscard]] size_t ReadAt(size_t at, uint8_t* bytes, size_t count);
    // Whether the document holds at least end bytes.
    [[nodiscard]] bool Holds(size_t end);

private:
    OpenFile file_;
    size_t position_ = 0;  // of file_
    int descriptor_ = -1;  // held by the caller, never closed here
    uint64_t size_ = 0;    // of descriptor_
};

// Whether the first count bytes at bytes carry the "BOBO" signature.
[[nodiscard]] bool HasSignature(const uint8_t* bytes, size_t count);

// Reads up to max_bytes from the start of the file at path and checks that it
// is an AppleWorks document ("BOBO" at offset 4). 0 when it is; 21 when no
// file is there; 2001 for anything else, a null path or one that does not fit
// a path field included. start is empty unless the result is 0.
[[nodiscard]] int32_t RecogniseDocument(const char* path, size_t max_bytes, Bytes& start);

}  // namespace drovix

#endif
