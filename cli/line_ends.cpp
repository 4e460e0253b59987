#include "cli/line_ends.h"

#include <cstring>

namespace quillmark::cli {

namespace {

constexpr uint32_t kCr = 0x0D;
constexpr uint32_t kLf = 0x0A;
constexpr uint32_t kByteOrderMark = 0xFEFF;
// The reader hands the text over a paragraph or a cell at a time; the sink
// gets it in pieces of about this size, one system call each.
constexpr size_t kSinkPiece = 64 * 1024;

}  // namespace

LineEndWriter::LineEndWriter(int unit_size, bool big_endian, LineEnd line_end, Sink sink)
    : unit_size_(unit_size), big_endian_(big_endian), line_end_(line_end), sink_(std::move(sink)) {}

void LineEndWriter::PutUnit(uint32_t unit) {
    for (int i = 0; i < unit_size_; ++i) {
        const int shift = 8 * (big_endian_ ? unit_size_ - 1 - i : i);
        out_ += static_cast<char>((unit >> shift) & 0xFF);
    }
}

void LineEndWriter::PutLineEnd() {
    if (line_end_ != LineEnd::Lf) PutUnit(kCr);
    if (line_end_ != LineEnd::Cr) PutUnit(kLf);
    at_line_start_ = true;
}

bool LineEndWriter::Write(const void* bytes, size_t length) {
    const auto* in = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i) {
        partial_[partial_size_++] = in[i];
        if (partial_size_ < unit_size_) continue;
        uint32_t unit = 0;
        for (int k = 0; k < unit_size_; ++k) unit |= uint32_t{partial_[k]} << (8 * (big_endian_ ? unit_size_ - 1 - k : k));
        partial_size_ = 0;
        if (unit == kCr) {
            PutLineEnd();
            after_cr_ = true;
            continue;
        }
        if (unit == kLf) {
            if (!after_cr_) PutLineEnd();
            after_cr_ = false;
            continue;
        }
        after_cr_ = false;
        out_.append(reinterpret_cast<const char*>(partial_), static_cast<size_t>(unit_size_));
        // The byte-order mark is no text of its own.
        if (unit_size_ == 1 || unit != kByteOrderMark || wrote_text_) at_line_start_ = false;
        wrote_text_ = true;
    }
    return out_.size() < kSinkPiece || Flush();
}

bool LineEndWriter::Finish() {
    if (!at_line_start_) PutLineEnd();
    // A cut unit at the very end cannot be a line end: it goes out as it came.
    out_.append(reinterpret_cast<const char*>(partial_), static_cast<size_t>(partial_size_));
    partial_size_ = 0;
    return Flush();
}

bool LineEndWriter::Flush() {
    if (out_.empty()) return true;
    const bool written = sink_(out_.data(), out_.size());
    if (written) bytes_written_ += out_.size();
    out_.clear();
    return written;
}

}  // namespace quillmark::cli
