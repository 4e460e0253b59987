#include "cli/line_ends.h"

#include <algorithm>
#include <cstring>

#include "contracts/cpu_features.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace quillmark::cli {

namespace {

constexpr uint32_t kCr = 0x0D;
constexpr uint32_t kLf = 0x0A;
constexpr uint32_t kByteOrderMark = 0xFEFF;
// The reader hands the text over a paragraph or a cell at a time; the sink
// gets it in pieces of this size, one system call each. Small enough to stay
// in the cache and to cost a short process few fresh pages, large enough
// that the system calls do not count.
constexpr size_t kSinkPiece = 16 * 1024;
// A long text, once this much of it is written, goes on in larger pieces:
// a write into a disk file costs far more per call than per byte (eight
// workers on texts of a megabyte spent half their time in writes).
constexpr size_t kLongText = 64 * 1024;
constexpr size_t kLongTextPiece = 256 * 1024;

// The next CR or LF byte, end when there is none. Most of a text holds no
// line end, so it looks at sixteen bytes at a time (eight without SSE2,
// which every x86-64 has).
const uint8_t* NextLineEndByte(const uint8_t* at, const uint8_t* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8(static_cast<char>(kCr));
    const __m128i lf = _mm_set1_epi8(static_cast<char>(kLf));
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        if (found != 0) return at + __builtin_ctz(static_cast<unsigned>(found));
    }
#else
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    auto holds = [](uint64_t word, uint8_t byte) {
        const uint64_t x = word ^ (kOnes * byte);
        return ((x - kOnes) & ~x & kHighBits) != 0;
    };
    for (; end - at >= 8; at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        if (holds(word, kCr) || holds(word, kLf)) break;
    }
#endif
    while (at < end && *at != kCr && *at != kLf) ++at;
    return at;
}

#if defined(__SSE2__)
// The blocks of CR-ended lines, each CR made an LF where it stands, from in
// into piece: whole blocks, up to most bytes, until a block that holds an
// LF. Gives how many bytes were done; text tells whether any was no CR. The
// widest blocks the processor has go first, and the narrower ones take
// what is left, so that all stop at the same LF.
[[nodiscard]] size_t CrBlocksOf16(const uint8_t* in, uint8_t* piece, size_t most, bool& text) {
    const __m128i cr = _mm_set1_epi8(static_cast<char>(kCr));
    const __m128i lf = _mm_set1_epi8(static_cast<char>(kLf));
    const __m128i cr_to_lf = _mm_set1_epi8(static_cast<char>(kCr ^ kLf));
    size_t done = 0;
    for (; most - done >= 16; done += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)) != 0) break;
        const __m128i crs = _mm_cmpeq_epi8(block, cr);
        text |= _mm_movemask_epi8(crs) != 0xFFFF;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(piece + done), _mm_xor_si128(block, _mm_and_si128(crs, cr_to_lf)));
    }
    return done;
}

// The 32-byte values stay in registers: the Windows compiler cannot align a
// stack slot for one.
[[gnu::target("avx2")]] size_t CrBlocksOf32(const uint8_t* in, uint8_t* piece, size_t most, bool& text) {
    const __m256i cr = _mm256_set1_epi8(static_cast<char>(kCr));
    const __m256i lf = _mm256_set1_epi8(static_cast<char>(kLf));
    const __m256i cr_to_lf = _mm256_set1_epi8(static_cast<char>(kCr ^ kLf));
    size_t done = 0;
    for (; most - done >= 32; done += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, lf)) != 0) break;
        const __m256i crs = _mm256_cmpeq_epi8(block, cr);
        text |= _mm256_movemask_epi8(crs) != -1;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(piece + done),
                            _mm256_xor_si256(block, _mm256_and_si256(crs, cr_to_lf)));
    }
    return done;
}

[[gnu::target("avx512f,avx512bw")]] size_t CrBlocksOf64(const uint8_t* in, uint8_t* piece, size_t most, bool& text) {
    const __m512i cr = _mm512_set1_epi8(static_cast<char>(kCr));
    const __m512i lf = _mm512_set1_epi8(static_cast<char>(kLf));
    size_t done = 0;
    for (; most - done >= 64; done += 64) {
        const __m512i block = _mm512_loadu_si512(in + done);
        if (_mm512_cmpeq_epi8_mask(block, lf) != 0) break;
        const __mmask64 crs = _mm512_cmpeq_epi8_mask(block, cr);
        text |= crs != ~__mmask64{0};
        _mm512_storeu_si512(piece + done, _mm512_mask_mov_epi8(block, crs, lf));
    }
    return done;
}

// The widest blocks this processor has, in bytes.
[[nodiscard]] int WidestCrBlocks() {
    static const int kWidest = QmProcessorHasAvx512Bw() ? 64 : QmProcessorHasAvx2() ? 32 : 16;
    return kWidest;
}

[[nodiscard]] size_t CrBlocks(const uint8_t* in, uint8_t* piece, size_t most, bool& text) {
    size_t done = 0;
    switch (WidestCrBlocks()) {
        case 64: done = CrBlocksOf64(in, piece, most, text); break;
        case 32: done = CrBlocksOf32(in, piece, most, text); break;
        default: break;
    }
    return done + CrBlocksOf16(in + done, piece + done, most - done, text);
}
#endif

}  // namespace

LineEndWriter::LineEndWriter(int unit_size, bool big_endian, LineEnd line_end, Sink sink, bool drop_mark)
    : unit_size_(unit_size),
      big_endian_(big_endian),
      line_end_(line_end),
      sink_(std::move(sink)),
      piece_(std::make_unique_for_overwrite<uint8_t[]>(kSinkPiece)),
      capacity_(kSinkPiece),
      drop_mark_(drop_mark && unit_size > 1) {}

uint32_t LineEndWriter::UnitValue(const uint8_t* unit) const {
    uint32_t value = 0;
    for (int k = 0; k < unit_size_; ++k) value |= uint32_t{unit[k]} << (8 * (big_endian_ ? unit_size_ - 1 - k : k));
    return value;
}

// Into the piece, handing each full piece to the sink. Once the sink has
// failed, the rest of the Write is dropped.
void LineEndWriter::Append(const uint8_t* bytes, size_t length) {
    if (sink_failed_) return;
    if (length <= capacity_ - held_) {  // nearly always: a line, or a line end
        std::memcpy(piece_.get() + held_, bytes, length);
        held_ += length;
        return;
    }
    while (length > 0) {
        if (held_ == capacity_ && !Flush()) {
            sink_failed_ = true;
            return;
        }
        const size_t taken = std::min(length, capacity_ - held_);
        std::memcpy(piece_.get() + held_, bytes, taken);
        held_ += taken;
        bytes += taken;
        length -= taken;
    }
}

void LineEndWriter::PutUnit(uint32_t unit) {
    if (unit_size_ == 1 && held_ < capacity_ && !sink_failed_) {
        piece_[held_++] = static_cast<uint8_t>(unit);
        return;
    }
    uint8_t bytes[4];
    for (int i = 0; i < unit_size_; ++i)
        bytes[i] = static_cast<uint8_t>(unit >> (8 * (big_endian_ ? unit_size_ - 1 - i : i)));
    Append(bytes, static_cast<size_t>(unit_size_));
}

void LineEndWriter::PutLineEnd() {
    if (line_end_ != LineEnd::Lf) PutUnit(kCr);
    if (line_end_ != LineEnd::Cr) PutUnit(kLf);
    at_line_start_ = true;
}

// A CR is a line end, and so is an LF, unless it follows a CR.
void LineEndWriter::TakeLineEnd(uint32_t unit) {
    drop_mark_ = false;
    if (unit == kCr || !after_cr_) PutLineEnd();
    after_cr_ = unit == kCr;
}

// Units that hold no line end, as they came.
void LineEndWriter::TakeText(const uint8_t* begin, const uint8_t* end) {
    if (begin == end) return;
    if (drop_mark_ && UnitValue(begin) == kByteOrderMark) begin += unit_size_;
    drop_mark_ = false;
    if (begin == end) return;
    Append(begin, static_cast<size_t>(end - begin));
    // The byte-order mark is no text of its own.
    const bool only_mark =
        !wrote_text_ && unit_size_ > 1 && end - begin == unit_size_ && UnitValue(begin) == kByteOrderMark;
    if (!only_mark) {
        at_line_start_ = false;
        has_text_ = true;
    }
    wrote_text_ = true;
    after_cr_ = false;
}

void LineEndWriter::TakeUnit(const uint8_t* unit) {
    const uint32_t value = UnitValue(unit);
    if (value == kCr || value == kLf) {
        TakeLineEnd(value);
    } else {
        TakeText(unit, unit + unit_size_);
    }
}

// Byte units from text whose line ends are CRs, as the reader ends its
// paragraphs, written with LF line ends: each CR becomes an LF where it
// stands, a block at a time straight into the piece, with no test per line.
// Stops before sixteen bytes that hold an LF (which may belong to the CR
// before it); gives how many bytes it took.
size_t LineEndWriter::TakeCrLinesAsLf(const uint8_t* in, size_t length) {
    size_t taken = 0;
#if defined(__SSE2__)
    bool text = false;
    bool at_lf = false;
    while (!at_lf && length - taken >= 16) {
        if (capacity_ - held_ < 16 && !Flush()) {
            sink_failed_ = true;
            return length;  // the rest of the Write is dropped
        }
        // What fits into the piece, counted in locals: a store into the
        // piece might change any member, as far as the compiler knows.
        uint8_t* const piece = piece_.get() + held_;
        const size_t most = std::min(length - taken, capacity_ - held_) / 16 * 16;
        const size_t done = CrBlocks(in + taken, piece, most, text);
        at_lf = done < most;
        held_ += done;
        taken += done;
    }
    if (taken == 0) return 0;
    after_cr_ = at_line_start_ = in[taken - 1] == kCr;
    if (text) wrote_text_ = has_text_ = true;
#endif
    return taken;
}

bool LineEndWriter::Write(const void* bytes, size_t length) {
    sink_failed_ = false;
    const auto* in = static_cast<const uint8_t*>(bytes);
    const uint8_t* const in_end = in + length;
    // First the unit cut at the end of the last piece.
    while (partial_size_ > 0 && in < in_end) {
        partial_[partial_size_++] = *in++;
        if (partial_size_ < unit_size_) continue;
        partial_size_ = 0;
        TakeUnit(partial_);
    }
    const auto unit = static_cast<size_t>(unit_size_);
    const uint8_t* const whole_end = in + (static_cast<size_t>(in_end - in) / unit) * unit;
    // The text between line ends goes on in runs.
    const uint8_t* run = in;
    if (unit == 1) {
        if (line_end_ == LineEnd::Lf) run += TakeCrLinesAsLf(run, static_cast<size_t>(whole_end - run));
        for (const uint8_t* at; !sink_failed_ && (at = NextLineEndByte(run, whole_end)) < whole_end; run = at + 1) {
            TakeText(run, at);
            TakeLineEnd(*at);
        }
    } else {
        for (const uint8_t* at = in; !sink_failed_ && at < whole_end; at += unit) {
            const uint32_t value = UnitValue(at);
            if (value != kCr && value != kLf) continue;
            TakeText(run, at);
            TakeLineEnd(value);
            run = at + unit;
        }
    }
    TakeText(run, whole_end);
    for (const uint8_t* rest = whole_end; rest < in_end; ++rest) partial_[partial_size_++] = *rest;
    return !sink_failed_;
}

bool LineEndWriter::Finish() {
    sink_failed_ = false;
    if (!has_text_ && bytes_written_ == 0) held_ = 0;
    if (!at_line_start_) PutLineEnd();
    // A cut unit at the very end cannot be a line end: it goes out as it came.
    Append(partial_, static_cast<size_t>(partial_size_));
    partial_size_ = 0;
    return !sink_failed_ && Flush();
}

bool LineEndWriter::Flush() {
    if (held_ == 0) return true;
    const bool written = sink_(reinterpret_cast<const char*>(piece_.get()), held_);
    if (written) bytes_written_ += held_;
    held_ = 0;
    if (bytes_written_ >= kLongText && capacity_ < kLongTextPiece) {
        piece_ = std::make_unique_for_overwrite<uint8_t[]>(kLongTextPiece);
        capacity_ = kLongTextPiece;
    }
    return written;
}

}  // namespace quillmark::cli
