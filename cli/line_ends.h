// The text's line ends as the user asked for them. The reader ends
// paragraphs with CR and table rows with LF; the command line writes every
// line end (CR, LF, or CR LF) in the one form chosen, and ends the text with
// one, as text tools expect. It works on the output encoding's code units
// (two bytes for UCS-2 and UTF-16, four for UCS-4, else one: the multi-byte
// encodings offered never use the bytes of CR and LF inside a character), as
// the text streams through, without a second pass.
#ifndef QM_CLI_LINE_ENDS_H
#define QM_CLI_LINE_ENDS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace quillmark::cli {

enum class LineEnd { Lf, CrLf, Cr };

class LineEndWriter {
public:
    // sink writes all the bytes it is given, or returns false. Text is held
    // back in pieces until Finish.
    using Sink = std::function<bool(const char* bytes, size_t length)>;

    // drop_mark: the text goes on a stream that has its byte-order mark
    // already (the second document of cat), so the text's own is left out.
    LineEndWriter(int unit_size, bool big_endian, LineEnd line_end, Sink sink, bool drop_mark = false);

    [[nodiscard]] bool Write(const void* bytes, size_t length);
    // Adds a line end after a last line without one. A text of line ends
    // alone (a blank document) is dropped: there is nothing to read in it.
    [[nodiscard]] bool Finish();
    // Whether anything but line ends (and a byte-order mark) came.
    [[nodiscard]] bool HasText() const { return has_text_; }

    // Bytes handed to the sink so far (all of them after Finish).
    [[nodiscard]] uint64_t BytesWritten() const { return bytes_written_; }

private:
    [[nodiscard]] uint32_t UnitValue(const uint8_t* unit) const;
    void Append(const uint8_t* bytes, size_t length);
    void PutUnit(uint32_t unit);
    void PutLineEnd();
    void TakeLineEnd(uint32_t unit);
    void TakeText(const uint8_t* begin, const uint8_t* end);
    void TakeUnit(const uint8_t* unit);
    [[nodiscard]] size_t TakeCrLinesAsLf(const uint8_t* in, size_t length);
    [[nodiscard]] bool Flush();

    int unit_size_;
    bool big_endian_;
    LineEnd line_end_;
    Sink sink_;
    std::unique_ptr<uint8_t[]> piece_;  // what the sink gets next
    size_t capacity_;                   // of piece_
    size_t held_ = 0;                   // bytes in piece_
    bool sink_failed_ = false;          // in this Write: the rest of its text is dropped
    uint8_t partial_[4] = {};
    int partial_size_ = 0;
    bool drop_mark_;             // until the first unit has come
    bool after_cr_ = false;      // the last unit was a CR (a following LF belongs to it)
    bool at_line_start_ = true;  // nothing since the last line end (or nothing at all)
    bool wrote_text_ = false;    // any unit but line ends, the mark included
    bool has_text_ = false;      // any unit but line ends and the mark
    uint64_t bytes_written_ = 0;
};

}  // namespace quillmark::cli

#endif
