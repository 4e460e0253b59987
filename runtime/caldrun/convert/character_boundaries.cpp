/*
 * Finds how many leading bytes of encoded text fit a limit without splitting a character.
 * WholeCharacterPrefix clamps the limit and picks one of two walks; both start at the first byte,
 * because in the double-byte forms a trail byte seen alone can look like a lead byte. The
 * stateless walk takes each length from CharacterLength, while the ISO-2022 walk also follows
 * escape sequences and the current character width.
 */
#include "runtime/caldrun/convert/character_boundaries.h"

namespace caldrun::convert {
namespace {

constexpr uint8_t kEscape = 0x1B;

bool InRange(uint8_t byte, uint8_t low, uint8_t high) { return byte >= low && byte <= high; }

// Bytes of the character starting text[0], for the stateless forms.
int32_t CharacterLength(TargetForm form, const uint8_t* text, int32_t available) {
    uint8_t first = text[0];
    switch (form) {
        case TargetForm::Ucs2: return 2;
        case TargetForm::Ucs4: return 4;
        case TargetForm::Utf8: return first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
        case TargetForm::ShiftJis: return InRange(first, 0x81, 0x9F) || InRange(first, 0xE0, 0xFC) ? 2 : 1;
        case TargetForm::Euc: return first == 0x8F ? 3 : first == 0x8E || InRange(first, 0xA1, 0xFE) ? 2 : 1;
        case TargetForm::DoubleByte: return InRange(first, 0x81, 0xFE) ? 2 : 1;
        case TargetForm::Gb18030:
            if (!InRange(first, 0x81, 0xFE)) return 1;
            // The second byte decides: 0x81 0x30 starts four bytes, 0x81 0x40 two. A lone lead
            // byte at the end counts as 2, which passes the limit and ends the walk.
            return available > 1 && InRange(text[1], 0x30, 0x39) ? 4 : 2;
        case TargetForm::SingleByte:
        case TargetForm::Iso2022: break;
    }
    return 1;
}

int32_t StatelessPrefix(TargetForm form, const uint8_t* text, int32_t length, int32_t limit) {
    int32_t position = 0;
    while (position < length) {
        int32_t next = position + CharacterLength(form, text + position, length - position);
        if (next > limit) break;
        position = next;
    }
    return position;
}

// An escape sequence is ESC, intermediate bytes 0x20-0x2F, and a final byte.
int32_t EscapeLength(const uint8_t* text, int32_t available) {
    int32_t length = 1;
    while (length < available && InRange(text[length], 0x20, 0x2F)) ++length;
    // The added one is the final byte, counted even when the text ends before it; the step then
    // passes the limit and the caller stops.
    return length + 1;
}

int32_t Iso2022Prefix(const uint8_t* text, int32_t length, int32_t limit) {
    int32_t position = 0;
    int32_t last_in_ascii = 0;
    bool ascii = true;
    int32_t width = 1;
    while (position < length) {
        bool escape = text[position] == kEscape;
        int32_t step = escape ? EscapeLength(text + position, length - position) : width;
        if (position + step > limit) break;
        if (escape) {
            // The step is at least 2 and fitted the limit, so sequence[1] lies inside the text.
            const uint8_t* sequence = text + position;
            // A '$' among the intermediates designates a two-byte set.
            width = sequence[1] == '$' ? 2 : 1;
            ascii = step == 3 && sequence[1] == '(' && sequence[2] == 'B';
        }
        position += step;
        // For ESC $ B, two bytes and ESC ( B, 8 bytes in all, a limit of 7 returns 0 and a limit
        // of 8 returns 8.
        if (ascii) last_in_ascii = position;
    }
    return last_in_ascii;
}

}  // namespace

int32_t WholeCharacterPrefix(TargetForm form, const uint8_t* text, int32_t length, int32_t limit) {
    if (limit > length) limit = length;
    if (form == TargetForm::Iso2022) return Iso2022Prefix(text, length, limit);
    return StatelessPrefix(form, text, length, limit);
}

}  // namespace caldrun::convert
