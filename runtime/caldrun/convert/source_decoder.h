// Reads one character of a source set. Bytes that are no character of the
// set come back as kUndefinedByte, which the writer turns into the
// substitution character: a damaged run never fails a conversion.
#ifndef QM_CALDRUN_CONVERT_SOURCE_DECODER_H
#define QM_CALDRUN_CONVERT_SOURCE_DECODER_H

#include "contracts/shift_jis.h"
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

// Reads a document's text run one character at a time, each byte as what it
// stands for in the run (contracts/text_run_bytes.h), but for the second byte
// of a Shift-JIS run's pair (QmIsTextRunLeadByte), which stays as it is. Where
// the run's pairs lie is counted from its start, and may differ from where the
// code page's characters lie (0xFD before a lead byte, say), so the decoder
// keeps track of the run's pairs as well.
class TextRunDecoder {
public:
    // at_second_byte: the first byte to be read is the second byte of a
    // Shift-JIS run's pair.
    explicit TextRunDecoder(SourceSet set, bool at_second_byte = false) : set_(set), at_second_byte_(at_second_byte) {}

    // As DecodeNext, of the bytes the run stands for.
    [[nodiscard]] uint16_t Next(const uint8_t* bytes, int32_t length, int32_t& position) {
        const uint8_t first = Take(bytes[position++]);
        if (set_ != SourceSet::Windows31j) return SingleByteIndexes(set_)[first];
        const uint16_t single = kWindows31jBytes[first];
        if (single != kLeadByte) return single;
        if (position == length) return kUndefinedByte;
        // A byte that cannot be a trail is read again as the next character.
        const bool trail_is_second_byte = at_second_byte_;
        const uint8_t trail = Take(bytes[position]);
        if (!CanTrail(trail)) {
            at_second_byte_ = trail_is_second_byte;
            return kUndefinedByte;
        }
        ++position;
        return kWindows31jPairs[first - kFirstLeadByte][trail - kFirstTrailByte];
    }

private:
    // The next byte of the run as it stands for it.
    [[nodiscard]] uint8_t Take(uint8_t byte) {
        const bool second = at_second_byte_;
        at_second_byte_ = set_ == SourceSet::Windows31j && !second && QmIsTextRunLeadByte(byte);
        return second ? byte : static_cast<uint8_t>(QM_TEXT_RUN_BYTE(byte));
    }

    SourceSet set_;
    bool at_second_byte_;
};

}  // namespace caldrun::convert

#endif
