// Appends big-endian numbers, tags and byte strings to a growing buffer.
#ifndef QM_BUILDER_BYTE_WRITER_H
#define QM_BUILDER_BYTE_WRITER_H

#include <cstdint>
#include <cstring>
#include <string_view>

#include "builder/document_builder.h"

namespace awbuilder {

class ByteWriter {
public:
    explicit ByteWriter(Bytes& out) : out_(out) {}

    void U8(uint8_t value) { Append(&value, 1); }
    void U16(uint16_t value) {
        const uint8_t bytes[] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
        Append(bytes, sizeof bytes);
    }
    void U32(uint32_t value) {
        U16(static_cast<uint16_t>(value >> 16));
        U16(static_cast<uint16_t>(value));
    }
    void Zeros(size_t count) { out_.resize(out_.size() + count); }
    void Append(const Bytes& bytes) { Append(bytes.data(), bytes.size()); }
    void Append(std::string_view text) { Append(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }
    // Grows by resizing and copying: g++ 12 reports false array-bounds
    // warnings for vector insertions into small buffers.
    void Append(const uint8_t* bytes, size_t count) {
        if (count == 0) return;
        const size_t at = out_.size();
        out_.resize(at + count);
        std::memcpy(out_.data() + at, bytes, count);
    }
    // A 32-bit length, then the bytes.
    void Block(const Bytes& bytes) {
        U32(static_cast<uint32_t>(bytes.size()));
        Append(bytes);
    }
    // Writes value at an offset already written (fields of fixed records).
    void PutU8(size_t offset, uint8_t value) { out_[offset] = value; }
    void PutU16(size_t offset, uint16_t value) {
        out_[offset] = static_cast<uint8_t>(value >> 8);
        out_[offset + 1] = static_cast<uint8_t>(value);
    }
    void PutU32(size_t offset, uint32_t value) {
        PutU16(offset, static_cast<uint16_t>(value >> 16));
        PutU16(offset + 2, static_cast<uint16_t>(value));
    }
    size_t Size() const { return out_.size(); }

private:
    Bytes& out_;
};

}  // namespace awbuilder

#endif
