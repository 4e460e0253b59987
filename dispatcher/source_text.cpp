#include "dispatcher/source_text.h"

#include <cstring>

#include "contracts/records.h"
#include "contracts/result_codes.h"
#include "contracts/shift_jis.h"
#include "dispatcher/text_sample.h"

namespace drovix {

namespace {

[[nodiscard]] bool IsShiftJisTrail(uint8_t byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}
[[nodiscard]] bool IsHalfWidthKatakana(uint8_t byte) { return byte >= 0xA1 && byte <= 0xDF; }

[[nodiscard]] bool IsAscii(const uint8_t* eight_bytes) {
    uint64_t word;
    std::memcpy(&word, eight_bytes, sizeof(word));
    return (word & 0x8080808080808080u) == 0;
}

// Japanese text is mostly double-byte characters and hardly uses half-width
// katakana. Western text soon has an accented letter before a space or a
// full stop, which Shift-JIS cannot hold, and even where every accented
// letter happens to pair with the next byte, such pairs are a small part of
// the text.
[[nodiscard]] bool LooksLikeShiftJis(size_t pairs, size_t half_width, size_t impossible, size_t sample_size) {
    const size_t pair_bytes = 2 * pairs;
    return impossible == 0 && pairs > half_width && pair_bytes * 4 >= sample_size;
}

// What the decision is made from, gathered as the sample's pieces arrive: a
// double-byte character may begin in one piece and end in the next.
class SampleReading {
public:
    void Add(const uint8_t* bytes, size_t count) {
        size_ += count;
        for (size_t at = 0; at < count; ++at) {
            // Most text is ASCII, which changes no count: pass it eight bytes at a time.
            while (!lead_pending_ && count - at >= sizeof(uint64_t) && IsAscii(bytes + at)) at += sizeof(uint64_t);
            if (at == count) break;
            const uint8_t byte = bytes[at];
            if (byte >= 0x80 && byte <= 0x9F) ++mac_letters_;
            if (byte >= 0xE0) ++latin_letters_;
            if (lead_pending_) {
                lead_pending_ = false;
                if (IsShiftJisTrail(byte)) {
                    ++pairs_;
                    continue;
                }
                ++impossible_;  // a lead byte without its trail byte
            }
            if (byte < 0x80) continue;
            if (QmIsWindows31jLeadByte(byte)) {
                lead_pending_ = true;
            } else if (IsHalfWidthKatakana(byte)) {
                ++half_width_;
            } else {
                ++impossible_;
            }
        }
    }

    [[nodiscard]] uint16_t SourceText() const {
        // A lead byte that ends the text has lost its trail byte; one that
        // ends a sample the size limit cut has its trail byte just beyond.
        const bool cut_by_limit = size_ >= kSampleTextBytes;
        const size_t impossible = impossible_ + (lead_pending_ && !cut_by_limit ? 1 : 0);
        if (LooksLikeShiftJis(pairs_, half_width_, impossible, size_)) return QM_SOURCE_TEXT_SHIFT_JIS;
        // The common lowercase accented letters lie at 0x80 to 0x9F in Mac OS
        // Roman, where Latin-1 has only control codes, and at 0xE0 to 0xFF in
        // Latin-1, where Mac OS Roman has rare capitals and marks. AppleWorks
        // is a Mac program first, so a tie is Mac OS Roman.
        return latin_letters_ > mac_letters_ ? QM_SOURCE_TEXT_LATIN1 : QM_SOURCE_TEXT_MAC_ROMAN;
    }

private:
    size_t size_ = 0;
    size_t pairs_ = 0;           // a lead byte and a trail byte
    size_t half_width_ = 0;      // single bytes 0xA1 to 0xDF
    size_t impossible_ = 0;      // high bytes Shift-JIS cannot hold where they stand
    bool lead_pending_ = false;  // the last byte so far is a lead byte
    size_t mac_letters_ = 0;     // 0x80 to 0x9F
    size_t latin_letters_ = 0;   // 0xE0 to 0xFF
};

}  // namespace

uint16_t SourceTextOfSample(const Bytes& sample) {
    SampleReading reading;
    reading.Add(sample.data(), sample.size());
    return reading.SourceText();
}

uint16_t SourceTextOfDocument(const Bytes& start) { return SourceTextOfSample(SampleText(start)); }

int32_t SourceTextOfFile(const char* path, uint16_t& source_text) {
    SampleReading reading;
    const int32_t result =
        SampleDocumentText(path, [&reading](const uint8_t* text, size_t count) { reading.Add(text, count); });
    if (result == QM_OK) source_text = reading.SourceText();
    return result;
}

}  // namespace drovix
