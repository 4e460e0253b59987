#include "runtime/caldrun/convert/piece_converter.h"

#include "runtime/caldrun/convert/source_decoder.h"

#include <cstring>

namespace caldrun::convert {
namespace {

constexpr uint16_t kByteOrderMark = 0xFEFF;

class TargetWriter {
public:
    TargetWriter(const PieceSettings& settings, char* output, int32_t capacity)
        : target_(*settings.target), big_endian_(settings.big_endian), output_(output), capacity_(capacity) {}

    [[nodiscard]] int32_t count() const { return count_; }

    [[nodiscard]] bool PutByteOrderMark() {
        switch (target_.form) {
            case TargetForm::Ucs2: return PutUnit(kByteOrderMark, 2);
            case TargetForm::Ucs4: return PutUnit(kByteOrderMark, 4);
            default: return true;
        }
    }

    [[nodiscard]] bool Put(uint16_t index) {
        if (index == kUndefinedByte) index = kQuestionMarkIndex;
        switch (target_.form) {
            case TargetForm::Ucs2: return PutUnit(kRepertoire[index], 2);
            case TargetForm::Ucs4: return PutUnit(kRepertoire[index], 4);
            case TargetForm::Utf8: return PutUtf8(kRepertoire[index]);
            default: return PutCode(index);
        }
    }

    // Back to the initial state, so that the piece stands on its own.
    [[nodiscard]] bool Finish() { return charset_ == 0 || Designate(0); }

private:
    [[nodiscard]] bool Append(const void* bytes, int32_t size) {
        if (size > capacity_ - count_) return false;
        std::memcpy(output_ + count_, bytes, static_cast<size_t>(size));
        count_ += size;
        return true;
    }

    [[nodiscard]] bool PutUnit(uint32_t value, int32_t size) {
        uint8_t bytes[4];
        for (int32_t i = 0; i < size; ++i) {
            int32_t shift = 8 * (big_endian_ ? size - 1 - i : i);
            bytes[i] = static_cast<uint8_t>(value >> shift);
        }
        return Append(bytes, size);
    }

    // Source characters are all in the BMP and none is a surrogate.
    [[nodiscard]] bool PutUtf8(uint32_t code_point) {
        uint8_t bytes[3];
        if (code_point < 0x80) {
            bytes[0] = static_cast<uint8_t>(code_point);
            return Append(bytes, 1);
        }
        if (code_point < 0x800) {
            bytes[0] = static_cast<uint8_t>(0xC0 | code_point >> 6);
            bytes[1] = static_cast<uint8_t>(0x80 | (code_point & 0x3F));
            return Append(bytes, 2);
        }
        bytes[0] = static_cast<uint8_t>(0xE0 | code_point >> 12);
        bytes[1] = static_cast<uint8_t>(0x80 | (code_point >> 6 & 0x3F));
        bytes[2] = static_cast<uint8_t>(0x80 | (code_point & 0x3F));
        return Append(bytes, 3);
    }

    [[nodiscard]] bool PutCode(uint16_t index) {
        const TargetCode* code = &target_.codes[index];
        if (code->length == 0) code = &target_.codes[kQuestionMarkIndex];
        if (code->charset != charset_ && !Designate(code->charset)) return false;
        return Append(code->bytes, code->length);
    }

    [[nodiscard]] bool Designate(uint8_t charset) {
        const char* escape = target_.designations[charset];
        if (!Append(escape, static_cast<int32_t>(std::strlen(escape)))) return false;
        charset_ = charset;
        return true;
    }

    const TargetEncoding& target_;
    bool big_endian_;
    char* output_;
    int32_t capacity_;
    int32_t count_ = 0;
    uint8_t charset_ = 0;
};

}  // namespace

bool ConvertPiece(const PieceSettings& settings, const uint8_t* input, int32_t length, char* output,
                  int32_t capacity, int32_t& count) {
    TargetWriter writer(settings, output, capacity);
    if (settings.byte_order_mark && !writer.PutByteOrderMark()) return false;
    for (int32_t position = 0; position < length;) {
        if (!writer.Put(DecodeNext(settings.source, input, length, position))) return false;
    }
    if (!writer.Finish()) return false;
    count = writer.count();
    return true;
}

}  // namespace caldrun::convert
