// Reads one character of a source set. Bytes that are no character of the
// set come back as kUndefinedByte, which the writer turns into the
// substitution character: a damaged run never fails a conversion.
#ifndef QM_CALDRUN_CONVERT_SOURCE_DECODER_H
#define QM_CALDRUN_CONVERT_SOURCE_DECODER_H

#include "contracts/text_run_bytes.h"
#include "runtime/caldrun/convert/conversion_tables.h"
#include "runtime/caldrun/convert/encodings.h"

#include <cstdint>

namespace caldrun::convert {

// Each single byte's repertoire index (for Shift-JIS also kLeadByte).
[[nodiscard]] inline const uint16_t* SingleByteIndexes(SourceSet set) {
    switch (set) {
        case SourceSet::Latin1: return kLatin1Bytes;
        case SourceSet::Macintosh: return kMacintoshBytes;
        case SourceSet::Windows31j: break;
    }
    return kWindows31jBytes;
}

// The repertoire index of a byte of a single-byte set's text run, read as
// what it stands for in the run.
[[nodiscard]] inline uint16_t TextRunIndex(SourceSet set, uint8_t byte) {
    return SingleByteIndexes(set)[QM_TEXT_RUN_BYTE(byte)];
}

// The index a writer writes for a decoded one: a byte that is no character
// becomes the substitution character.
[[nodiscard]] inline uint16_t WrittenIndex(uint16_t index) {
    return index == kUndefinedByte ? kQuestionMarkIndex : index;
}

// Whether a byte can follow a lead byte to make a pair.
[[nodiscard]] inline bool CanTrail(uint8_t byte) {
    return byte >= kFirstTrailByte && byte <= kLastTrailByte && byte != 0x7F;
}

// The repertoire index of the character at position, which moves past it.
// Requires position < length.
[[nodiscard]] inline uint16_t DecodeNext(SourceSet set, const uint8_t* bytes, int32_t length, int32_t& position) {
    uint8_t first = bytes[position++];
    switch (set) {
        case SourceSet::Latin1: return kLatin1Bytes[first];
        case SourceSet::Macintosh: return kMacintoshBytes[first];
        case SourceSet::Windows31j: break;
    }
    uint16_t single = kWindows31jBytes[first];
    if (single != kLeadByte) return single;
    // A byte that cannot be a trail is left for the next character, so a lead
    // byte before a line end or at the end of the run costs only itself.
    if (position == length) return kUndefinedByte;
    uint8_t trail = bytes[position];
    if (!CanTrail(trail)) return kUndefinedByte;
    ++position;
    return kWindows31jPairs[first - kFirstLeadByte][trail - kFirstTrailByte];
}

}  // namespace caldrun::convert

#endif
