#include "dispatcher/source_text.h"

#include "contracts/records.h"
#include "dispatcher/text_sample.h"

namespace drovix {

namespace {

[[nodiscard]] bool IsShiftJisLead(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
[[nodiscard]] bool IsShiftJisTrail(uint8_t byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }
[[nodiscard]] bool IsHalfWidthKatakana(uint8_t byte) { return byte >= 0xA1 && byte <= 0xDF; }

// How the sample's high bytes read as Shift-JIS.
struct ShiftJisReading {
    size_t pairs = 0;       // a lead byte and a trail byte
    size_t half_width = 0;  // single bytes 0xA1 to 0xDF
    size_t impossible = 0;  // high bytes Shift-JIS cannot hold where they stand
};

[[nodiscard]] ShiftJisReading ReadAsShiftJis(const Bytes& sample) {
    ShiftJisReading reading;
    for (size_t at = 0; at < sample.size(); ++at) {
        const uint8_t byte = sample[at];
        if (byte < 0x80) continue;
        if (IsShiftJisLead(byte) && at + 1 < sample.size() && IsShiftJisTrail(sample[at + 1])) {
            ++reading.pairs;
            ++at;
        } else if (IsHalfWidthKatakana(byte)) {
            ++reading.half_width;
        } else {
            ++reading.impossible;
        }
    }
    return reading;
}

// Japanese text is mostly double-byte characters and hardly uses half-width
// katakana. Western text soon has an accented letter before a space or a
// full stop, which Shift-JIS cannot hold, and even where every accented
// letter happens to pair with the next byte, such pairs are a small part of
// the text.
[[nodiscard]] bool LooksLikeShiftJis(const ShiftJisReading& reading, size_t sample_size) {
    const size_t pair_bytes = 2 * reading.pairs;
    return reading.impossible == 0 && reading.pairs > reading.half_width && pair_bytes * 4 >= sample_size;
}

// The common lowercase accented letters lie at 0x80 to 0x9F in Mac OS Roman,
// where Latin-1 has only control codes, and at 0xE0 to 0xFF in Latin-1, where
// Mac OS Roman has rare capitals and marks. AppleWorks is a Mac program
// first, so a tie is Mac OS Roman.
[[nodiscard]] uint16_t WesternSourceText(const Bytes& sample) {
    size_t mac_letters = 0;
    size_t latin_letters = 0;
    for (uint8_t byte : sample) {
        if (byte >= 0x80 && byte <= 0x9F) ++mac_letters;
        if (byte >= 0xE0) ++latin_letters;
    }
    return latin_letters > mac_letters ? QM_SOURCE_TEXT_LATIN1 : QM_SOURCE_TEXT_MAC_ROMAN;
}

}  // namespace

uint16_t SourceTextOfSample(const Bytes& sample) {
    if (LooksLikeShiftJis(ReadAsShiftJis(sample), sample.size())) return QM_SOURCE_TEXT_SHIFT_JIS;
    return WesternSourceText(sample);
}

uint16_t SourceTextOfDocument(const Bytes& start) { return SourceTextOfSample(SampleText(start)); }

}  // namespace drovix
