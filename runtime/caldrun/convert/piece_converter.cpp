/*
 * Turns one piece of source text into target bytes, a character at a time: a decoder yields a
 * repertoire index, and the writer looks it up for the target's form and appends the result. Each
 * append first reserves its room, and a failed reservation travels up as false and ends the piece.
 * For escape-switched targets the writer also tracks the designation in force, which has to be
 * back at ASCII before the final count is read. UTF-8 without cut points bypasses the writer.
 */
#include "runtime/caldrun/convert/piece_converter.h"

#include "runtime/caldrun/convert/source_decoder.h"
#include "runtime/caldrun/convert/utf8_conversion.h"

#include <cstring>

namespace caldrun::convert {
namespace {

constexpr uint16_t kByteOrderMark = 0xFEFF;

class TargetWriter {
public:
    TargetWriter(const PieceSettings& settings, char* output, int32_t capacity, CutPoints* cuts)
        : target_(*settings.target),
          big_endian_(settings.big_endian),
          output_(reinterpret_cast<uint8_t*>(output)),
          capacity_(capacity),
          cuts_(cuts) {
        if (cuts_ != nullptr) cuts_->Begin();
    }

    [[nodiscard]] int32_t count() const { return count_; }
    [[nodiscard]] int32_t substituted() const { return substituted_; }

    // Only the Unicode units have a mark.
    [[nodiscard]] bool PutByteOrderMark() {
        int32_t size = target_.form == TargetForm::Ucs2 ? 2 : target_.form == TargetForm::Ucs4 ? 4 : 0;
        if (size == 0) return true;
        if (!PutUnit(kByteOrderMark, size)) return false;
        MarkCut();
        return true;
    }

    [[nodiscard]] bool Put(uint16_t index) {
        // Must precede the lookups: kUndefinedByte is no repertoire index. A '?' written for such
        // a byte is not counted as substituted; only PutCode counts.
        index = WrittenIndex(index);
        bool written = false;
        switch (target_.form) {
            case TargetForm::Ucs2: written = PutUnit(kRepertoire[index], 2); break;
            case TargetForm::Ucs4: written = PutUnit(kRepertoire[index], 4); break;
            case TargetForm::Utf8: written = PutUtf8(index); break;
            case TargetForm::Table: written = PutCode(index); break;
        }
        if (!written) return false;
        if (charset_ == 0) MarkCut();
        return true;
    }

    // Back to the initial state, so that the piece stands on its own.
    [[nodiscard]] bool Finish() { return charset_ == 0 || Designate(0); }

private:
    void MarkCut() {
        if (cuts_ != nullptr) cuts_->Mark(count_);
    }

    // Room for size more bytes, or null when the piece would not fit. The
    // bytes are then written in place: cheaper than assembling them aside.
    [[nodiscard]] uint8_t* Reserve(int32_t size) {
        // Comparing with the room left avoids the overflow that count_ + size could reach. A
        // refusal leaves count_ unchanged.
        if (size > capacity_ - count_) return nullptr;
        uint8_t* place = output_ + count_;
        count_ += size;
        return place;
    }

    [[nodiscard]] bool PutUnit(uint32_t value, int32_t size) {
        uint8_t* place = Reserve(size);
        if (place == nullptr) return false;
        for (int32_t i = 0; i < size; ++i) {
            // The mark 0xFEFF in two bytes takes shifts 8, 0 when big-endian, giving FE FF, and 0,
            // 8 otherwise, giving FF FE.
            int32_t shift = 8 * (big_endian_ ? size - 1 - i : i);
            place[i] = static_cast<uint8_t>(value >> shift);
        }
        return true;
    }

    [[nodiscard]] bool PutUtf8(uint16_t index) {
        const Utf8Code& code = kRepertoireUtf8[index];
        uint8_t* place = Reserve(code.length);
        if (place == nullptr) return false;
        std::memcpy(place, code.bytes, code.length);
        return true;
    }

    [[nodiscard]] bool PutCode(uint16_t index) {
        const TargetCode* code = &target_.codes[index];
        if (code->length == 0) {
            // The replacement goes through the same steps below, so it too gets an escape first if
            // its charset differs from the one in force.
            code = &target_.codes[kQuestionMarkIndex];
            ++substituted_;
        }
        if (code->charset != charset_ && !Designate(code->charset)) return false;
        uint8_t* place = Reserve(code->length);
        if (place == nullptr) return false;
        for (int32_t i = 0; i < code->length; ++i) place[i] = code->bytes[i];
        return true;
    }

    // Stateless targets have no designations, so their codes must all carry charset 0 to stay away
    // from here.
    [[nodiscard]] bool Designate(uint8_t charset) {
        const char* escape = target_.designations[charset];
        auto size = static_cast<int32_t>(std::strlen(escape));
        uint8_t* place = Reserve(size);
        if (place == nullptr) return false;
        std::memcpy(place, escape, static_cast<size_t>(size));
        charset_ = charset;
        // With three-byte escapes around one two-byte character, counts 3 and 5 stay unmarked and
        // 8, after the return to ASCII, is marked.
        if (charset_ == 0) MarkCut();
        return true;
    }

    const TargetEncoding& target_;
    bool big_endian_;
    uint8_t* output_;
    int32_t capacity_;
    CutPoints* cuts_;
    int32_t count_ = 0;
    int32_t substituted_ = 0;
    uint8_t charset_ = 0;
};

}  // namespace

bool ConvertPiece(const PieceSettings& settings, const uint8_t* input, int32_t length, char* output, int32_t capacity,
                  int32_t& count, int32_t& substituted, CutPoints* cuts) {
    // UTF-8 holds every character and has no mark, so nothing is substituted.
    if (cuts == nullptr && settings.target->form == TargetForm::Utf8) {
        substituted = 0;
        auto* utf8 = reinterpret_cast<uint8_t*>(output);
        if (settings.text_run) return ConvertTextRunToUtf8(settings.source, input, length, utf8, capacity, count);
        return ConvertToUtf8(settings.source, input, length, utf8, capacity, count);
    }
    TargetWriter writer(settings, output, capacity, cuts);
    if (settings.byte_order_mark && !writer.PutByteOrderMark()) return false;
    if (settings.text_run) {
        // One decoder serves the whole run, because it remembers whether the next byte is the
        // second of a pair.
        TextRunDecoder decoder(settings.source);
        for (int32_t position = 0; position < length;) {
            if (!writer.Put(decoder.Next(input, length, position))) return false;
        }
    } else {
        for (int32_t position = 0; position < length;) {
            if (!writer.Put(DecodeNext(settings.source, input, length, position))) return false;
        }
    }
    // The closing escape needs room as well, so a piece whose characters all fit can still fail
    // here.
    if (!writer.Finish()) return false;
    count = writer.count();
    substituted = writer.substituted();
    return true;
}

}  // namespace caldrun::convert
