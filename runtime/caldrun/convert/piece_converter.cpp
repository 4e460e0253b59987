#include "runtime/caldrun/convert/piece_converter.h"

#include "runtime/caldrun/convert/source_decoder.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace caldrun::convert {
namespace {

constexpr uint16_t kByteOrderMark = 0xFEFF;

// How many of the first length bytes are ASCII; 16 at a time where the
// processor can (every x86-64 has SSE2).
[[nodiscard]] int32_t AsciiPrefixLength(const uint8_t* bytes, int32_t length) {
    int32_t taken = 0;
#if defined(__SSE2__)
    for (; length - taken >= 16; taken += 16) {
        const int high_bytes = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + taken)));
        if (high_bytes != 0) return taken + std::countr_zero(static_cast<unsigned>(high_bytes));
    }
#endif
    while (taken < length && bytes[taken] < 0x80) ++taken;
    return taken;
}

// The repertoire opens with U+0000 to U+00FF, each its own index, so an
// ASCII byte decodes to itself exactly when its index equals it.
[[nodiscard]] bool AsciiDecodesToItself(const uint16_t* indexes) {
    for (uint16_t byte = 0; byte < 0x80; ++byte)
        if (indexes[byte] != byte) return false;
    return true;
}

[[nodiscard]] bool AsciiDecodesToItself(SourceSet set) {
    static const bool kLatin1 = AsciiDecodesToItself(SingleByteIndexes(SourceSet::Latin1));
    static const bool kWindows31j = AsciiDecodesToItself(SingleByteIndexes(SourceSet::Windows31j));
    static const bool kMacintosh = AsciiDecodesToItself(SingleByteIndexes(SourceSet::Macintosh));
    switch (set) {
        case SourceSet::Latin1: return kLatin1;
        case SourceSet::Windows31j: return kWindows31j;
        case SourceSet::Macintosh: return kMacintosh;
    }
    return false;
}

class TargetWriter {
public:
    TargetWriter(const PieceSettings& settings, char* output, int32_t capacity, CutPoints& cuts)
        : target_(*settings.target),
          big_endian_(settings.big_endian),
          output_(reinterpret_cast<uint8_t*>(output)),
          capacity_(capacity),
          cuts_(cuts) {
        cuts_.Begin();
    }

    [[nodiscard]] int32_t count() const { return count_; }
    [[nodiscard]] int32_t substituted() const { return substituted_; }

    // Only the Unicode units have a mark.
    [[nodiscard]] bool PutByteOrderMark() {
        int32_t size = target_.form == TargetForm::Ucs2 ? 2 : target_.form == TargetForm::Ucs4 ? 4 : 0;
        if (size == 0) return true;
        if (!PutUnit(kByteOrderMark, size)) return false;
        cuts_.Mark(count_);
        return true;
    }

    [[nodiscard]] bool Put(uint16_t index) {
        if (index == kUndefinedByte) index = kQuestionMarkIndex;
        bool written = false;
        switch (target_.form) {
            case TargetForm::Ucs2: written = PutUnit(kRepertoire[index], 2); break;
            case TargetForm::Ucs4: written = PutUnit(kRepertoire[index], 4); break;
            case TargetForm::Utf8: written = PutUtf8(kRepertoire[index]); break;
            case TargetForm::Table: written = PutCode(index); break;
        }
        if (!written) return false;
        if (charset_ == 0) cuts_.Mark(count_);
        return true;
    }

    // Most text is ASCII, which UTF-8 keeps as it is: copies the leading
    // ASCII bytes in one go, each followed by a cut point, and returns how
    // many it took (at most what fits). Only for a source set whose ASCII
    // bytes all decode to themselves.
    [[nodiscard]] int32_t CopyAsciiToUtf8(const uint8_t* input, int32_t length) {
        const int32_t limit = length < capacity_ - count_ ? length : capacity_ - count_;
        const int32_t taken = AsciiPrefixLength(input, limit);
        if (taken == 0) return 0;
        std::memcpy(output_ + count_, input, static_cast<size_t>(taken));
        cuts_.MarkRange(count_ + 1, count_ + taken);
        count_ += taken;
        return taken;
    }

    // Back to the initial state, so that the piece stands on its own.
    [[nodiscard]] bool Finish() { return charset_ == 0 || Designate(0); }

private:
    // Room for size more bytes, or null when the piece would not fit. The
    // bytes are then written in place: cheaper than assembling them aside.
    [[nodiscard]] uint8_t* Reserve(int32_t size) {
        if (size > capacity_ - count_) return nullptr;
        uint8_t* place = output_ + count_;
        count_ += size;
        return place;
    }

    [[nodiscard]] bool PutUnit(uint32_t value, int32_t size) {
        uint8_t* place = Reserve(size);
        if (place == nullptr) return false;
        for (int32_t i = 0; i < size; ++i) {
            int32_t shift = 8 * (big_endian_ ? size - 1 - i : i);
            place[i] = static_cast<uint8_t>(value >> shift);
        }
        return true;
    }

    // Source characters are all in the BMP and none is a surrogate.
    [[nodiscard]] bool PutUtf8(uint32_t code_point) {
        if (code_point < 0x80) {
            uint8_t* place = Reserve(1);
            if (place == nullptr) return false;
            place[0] = static_cast<uint8_t>(code_point);
        } else if (code_point < 0x800) {
            uint8_t* place = Reserve(2);
            if (place == nullptr) return false;
            place[0] = static_cast<uint8_t>(0xC0 | code_point >> 6);
            place[1] = static_cast<uint8_t>(0x80 | (code_point & 0x3F));
        } else {
            uint8_t* place = Reserve(3);
            if (place == nullptr) return false;
            place[0] = static_cast<uint8_t>(0xE0 | code_point >> 12);
            place[1] = static_cast<uint8_t>(0x80 | (code_point >> 6 & 0x3F));
            place[2] = static_cast<uint8_t>(0x80 | (code_point & 0x3F));
        }
        return true;
    }

    [[nodiscard]] bool PutCode(uint16_t index) {
        const TargetCode* code = &target_.codes[index];
        if (code->length == 0) {
            code = &target_.codes[kQuestionMarkIndex];
            ++substituted_;
        }
        if (code->charset != charset_ && !Designate(code->charset)) return false;
        uint8_t* place = Reserve(code->length);
        if (place == nullptr) return false;
        for (int32_t i = 0; i < code->length; ++i) place[i] = code->bytes[i];
        return true;
    }

    [[nodiscard]] bool Designate(uint8_t charset) {
        const char* escape = target_.designations[charset];
        auto size = static_cast<int32_t>(std::strlen(escape));
        uint8_t* place = Reserve(size);
        if (place == nullptr) return false;
        std::memcpy(place, escape, static_cast<size_t>(size));
        charset_ = charset;
        if (charset_ == 0) cuts_.Mark(count_);
        return true;
    }

    const TargetEncoding& target_;
    bool big_endian_;
    uint8_t* output_;
    int32_t capacity_;
    CutPoints& cuts_;
    int32_t count_ = 0;
    int32_t substituted_ = 0;
    uint8_t charset_ = 0;
};

}  // namespace

bool ConvertPiece(const PieceSettings& settings, const uint8_t* input, int32_t length, char* output,
                  int32_t capacity, int32_t& count, int32_t& substituted, CutPoints& cuts) {
    TargetWriter writer(settings, output, capacity, cuts);
    if (settings.byte_order_mark && !writer.PutByteOrderMark()) return false;
    const bool copy_ascii = settings.target->form == TargetForm::Utf8 && AsciiDecodesToItself(settings.source);
    for (int32_t position = 0; position < length;) {
        if (copy_ascii && input[position] < 0x80) {
            position += writer.CopyAsciiToUtf8(input + position, length - position);
            if (position == length) break;
        }
        if (!writer.Put(DecodeNext(settings.source, input, length, position))) return false;
    }
    if (!writer.Finish()) return false;
    count = writer.count();
    substituted = writer.substituted();
    return true;
}

}  // namespace caldrun::convert
