// The line-end translation on its own: the reader may cut its pieces
// anywhere, even inside a code unit or between the CR and LF of one line end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli/line_ends.h"

namespace quillmark::cli {
namespace {

std::string Translate(const std::string& text, int unit_size, bool big_endian, LineEnd line_end, size_t cut) {
    std::string out;
    LineEndWriter writer(unit_size, big_endian, line_end, [&](const char* bytes, size_t length) {
        out.append(bytes, length);
        return true;
    });
    EXPECT_TRUE(writer.Write(text.data(), cut));
    EXPECT_TRUE(writer.Write(text.data() + cut, text.size() - cut));
    EXPECT_TRUE(writer.Finish());
    EXPECT_EQ(writer.BytesWritten(), out.size());
    return out;
}

// Each character as a unit of the given size and order.
std::string Units(const std::u32string& text, int unit_size, bool big_endian) {
    std::string out;
    for (char32_t c : text)
        for (int i = 0; i < unit_size; ++i) out += static_cast<char>(c >> (8 * (big_endian ? unit_size - 1 - i : i)));
    return out;
}

TEST(LineEndWriter, GivesTheSameTextWhereverThePiecesAreCut) {
    const struct {
        std::u32string in;
        LineEnd line_end;
        std::u32string out;
    } cases[] = {
        {U"a\rb\nc\r\nd", LineEnd::Lf, U"a\nb\nc\nd\n"},
        {U"a\rb\nc\r\nd\r", LineEnd::CrLf, U"a\r\nb\r\nc\r\nd\r\n"},
        {U"a\rb\nc\r\nd\n", LineEnd::Cr, U"a\rb\rc\rd\r"},
        {U"\r\r\nx\n", LineEnd::Lf, U"\n\nx\n"},
        {U"\xFEFF", LineEnd::Lf, U""},
        {U"\r\r\n", LineEnd::Lf, U""},
        {U"\xFEFF\r", LineEnd::CrLf, U""},
        {U"\xFEFFx", LineEnd::Lf, U"\xFEFFx\n"},
        {U"\x0D0A\x0A0D", LineEnd::Lf, U"\x0D0A\x0A0D\n"},
        // Longer than the eight bytes looked at at once, line ends on both sides of them.
        {U"0123456\r89abcdefghijklm\r\nopqrstuvwxyz0123456789ABCDEF\n", LineEnd::CrLf,
         U"0123456\r\n89abcdefghijklm\r\nopqrstuvwxyz0123456789ABCDEF\r\n"},
    };
    for (const auto& c : cases) {
        for (int unit_size : {1, 2, 4}) {
            if (unit_size == 1 && c.in.find_first_of(U"\xFEFF\x0D0A") != std::u32string::npos) continue;
            for (bool big_endian : {true, false}) {
                const std::string in = Units(c.in, unit_size, big_endian);
                const std::string expected = Units(c.out, unit_size, big_endian);
                for (size_t cut = 0; cut <= in.size(); ++cut)
                    EXPECT_EQ(Translate(in, unit_size, big_endian, c.line_end, cut), expected)
                        << "unit " << unit_size << (big_endian ? " BE" : " LE") << " cut at " << cut;
            }
        }
    }
}

// A long text goes out in larger pieces as it goes on: it comes out the
// same, line ends translated, and no piece ends inside a unit.
TEST(LineEndWriter, ALongTextComesOutWholeAsItsPiecesGrow) {
    for (int unit_size : {1, 2, 4}) {
        const char32_t letter = unit_size == 1 ? U'x' : U'\x3042';
        std::u32string text, expected;
        for (size_t line = 0; text.size() < 400000; ++line) {
            const std::u32string words = U"line " + std::u32string(line % 97, letter);
            text += words + U"\n";
            expected += words + U"\r\n";
        }
        const std::string in = Units(text, unit_size, false);
        std::string out;
        size_t largest = 0;
        LineEndWriter writer(unit_size, false, LineEnd::CrLf, [&](const char* piece, size_t length) {
            EXPECT_EQ(length % static_cast<size_t>(unit_size), 0u);
            largest = std::max(largest, length);
            out.append(piece, length);
            return true;
        });
        for (size_t at = 0; at < in.size(); at += 7777)  // cut inside units too
            ASSERT_TRUE(writer.Write(in.data() + at, std::min<size_t>(7777, in.size() - at)));
        ASSERT_TRUE(writer.Finish());
        EXPECT_EQ(out, Units(expected, unit_size, false)) << "unit " << unit_size;
        EXPECT_GT(largest, 16u * 1024) << "a long text goes out in larger pieces";
    }
}

// Stretches of CR line ends in byte text take a way of their own: nothing
// is lost or doubled where the pieces grow or the ways change, whatever the
// reader's pieces are.
TEST(LineEndWriter, ALongTextOfCrLineEndsGoesThroughWhole) {
    std::string text, expected;
    for (size_t i = 0; text.size() < 3 * 1024 * 1024; ++i) {
        if (i % 1001 == 0) {  // now and then an LF, after a CR or on its own
            if (text.empty() || text.back() != '\r') expected += '\n';
            text += '\n';
        }
        const char c = i % 97 == 0 ? '\r' : static_cast<char>('a' + i % 26);
        text += c;
        expected += c == '\r' ? '\n' : c;
    }
    expected += '\n';
    for (size_t reader_piece : {1000, 70001, 300000}) {
        std::string out;
        LineEndWriter writer(1, false, LineEnd::Lf, [&](const char* bytes, size_t length) {
            out.append(bytes, length);
            return true;
        });
        for (size_t at = 0; at < text.size(); at += reader_piece)
            ASSERT_TRUE(writer.Write(text.data() + at, std::min(reader_piece, text.size() - at)));
        ASSERT_TRUE(writer.Finish());
        EXPECT_EQ(writer.BytesWritten(), out.size());
        EXPECT_TRUE(out == expected) << "pieces of " << reader_piece;
    }
}

// The CRs of byte text become LFs a block at a time, in blocks as wide as
// the processor has: an LF in any place of a block stops the blocks there,
// and a text of CRs alone is still no text.
TEST(LineEndWriter, CrLinesGoThroughWhereverAnLfStands) {
    for (size_t place = 0; place < 200; ++place) {
        std::string text(200, 'x');
        for (size_t cr = place % 7; cr < text.size(); cr += 7) text[cr] = '\r';
        text[place] = '\n';
        std::string expected = text;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') expected[i] = '\n';
        }
        if (place > 0 && text[place - 1] == '\r') expected.erase(place, 1);
        if (expected.back() != '\n') expected += '\n';
        EXPECT_EQ(Translate(text, 1, false, LineEnd::Lf, 0), expected) << "LF at " << place;
    }
    EXPECT_EQ(Translate(std::string(300, '\r'), 1, false, LineEnd::Lf, 0), "");
}

TEST(LineEndWriter, AFailedSinkFailsTheWrite) {
    LineEndWriter writer(1, true, LineEnd::Lf, [](const char*, size_t) { return false; });
    EXPECT_TRUE(writer.Write("held back", 9)) << "less than a piece waits";
    EXPECT_FALSE(writer.Finish());
    EXPECT_EQ(writer.BytesWritten(), 0u);
}

}  // namespace
}  // namespace quillmark::cli
