// Appends big-endian numbers, tags and byte strings to a growing buffer.
#ifndef QM_BUILDER_BYTE_WRITER_H
#define QM_BUILDER_BYTE_WRITER_H

#include <cstdint>
#include <string_view>

#include "builder/document_builder.h"

namespace awbuilder {

class ByteWriter {
 public:
  explicit ByteWriter(Bytes& out) : out_(out) {}

  void U8(uint8_t value) { out_.push_back(value); }
  void U16(uint16_t value) {
    U8(static_cast<uint8_t>(value >> 8));
    U8(static_cast<uint8_t>(value));
  }
  void U32(uint32_t value) {
    U16(static_cast<uint16_t>(value >> 16));
    U16(static_cast<uint16_t>(value));
  }
  void Zeros(size_t count) { out_.insert(out_.end(), count, 0); }
  void Append(const Bytes& bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
  void Append(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }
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
