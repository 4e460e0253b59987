// Reading the document: every reader takes its bytes through these, strictly
// in file order. Multi-byte numbers in a document are big-endian.
#ifndef QM_FILTER_CORE_INPUT_H
#define QM_FILTER_CORE_INPUT_H

#include <cstdint>
#include <cstring>

#include "filter/core/cdr_array.h"
#include "filter/core/context.h"

// Bytes read, up to count; below 1 is a failed read.
[[nodiscard]] int32_t ReadBytes(FilterContext* context, void* buffer, int32_t count);

[[nodiscard]] inline uint16_t Read16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }
// Signed: a length with its top bit set is negative and fails every length check.
[[nodiscard]] inline int32_t Read32(const uint8_t* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                                static_cast<uint32_t>(bytes[2]) << 8 | bytes[3]);
}
[[nodiscard]] inline bool IsTag(const uint8_t* bytes, const char* tag) { return std::memcmp(bytes, tag, 4) == 0; }

// Reads up to count bytes as ReadBytes does, but leaves them where the input
// keeps them when it can, else in spare: bytes points at them until the next
// read. Gives the bytes read (0 for a failed read), or -1 when spare could
// not grow.
[[nodiscard]] int32_t ReadInPlace(FilterContext* context, int32_t count, CdrArray<uint8_t>& spare,
                                  const uint8_t*& bytes);

// Reads and drops count bytes; 0, or 3000 when the input ends first. Never seeks.
[[nodiscard]] int SkipBytes(FilterContext* context, int32_t count);

// Skips one length-prefixed block: 0, or 3000 on a failed read or when a
// "DSET" tag stands where the length should be.
[[nodiscard]] int SkipBlock(FilterContext* context);

// Reads up to count bytes into buffer at offset, growing the buffer only as
// the bytes arrive, so that a length running past the end of the file costs
// no more memory than the file holds. Once all bytes are in, the buffer holds
// at least offset + count + 1 bytes. Gives the bytes read (0 when none), or -1
// when memory runs out.
[[nodiscard]] int32_t ReadGrowing(FilterContext* context, WorkBuffer& buffer, uint32_t offset, int32_t count);

#endif
