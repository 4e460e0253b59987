// UTF-8 output takes a fast path of its own; it must give the very bytes
// the general writer gives, here checked against the same text written as
// UCS-4 by the general writer and encoded as UTF-8 by the test.
#include "tests/runtime/convert/filter_sequence.h"

#include "contracts/text_run_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

using convert_test::ConvertLikeTheFilter;
using convert_test::FromHex;
using convert_test::Outcome;
using convert_test::Request;
using convert_test::ToHex;

// Handles code points up to FFFF, which is enough for the three sources used here; a larger one
// would need a fourth byte. E9 becomes c3 a9, and 3042 becomes e3 81 82.
std::string Utf8Of(uint32_t code_point) {
    std::string bytes;
    if (code_point < 0x80) {
        bytes += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        bytes += static_cast<char>(0xC0 | code_point >> 6);
        bytes += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        bytes += static_cast<char>(0xE0 | code_point >> 12);
        bytes += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (code_point & 0x3F));
    }
    return bytes;
}

// The text through the general writer: big-endian UCS-4, then UTF-8.
std::string ThroughUcs4(const char* source, const std::string& input) {
    Request request;
    request.source = source;
    request.target = "ISO-10646-UCS-4";
    request.capacity = static_cast<int32_t>(input.size()) * 4 + 4;
    const Outcome outcome = ConvertLikeTheFilter(request, input);
    EXPECT_EQ(outcome.result, 0);
    std::string utf8;
    for (size_t i = 0; i + 3 < outcome.output.size(); i += 4) {
        const auto byte = [&](size_t k) {
            return static_cast<uint32_t>(static_cast<unsigned char>(outcome.output[i + k]));
        };
        utf8 += Utf8Of(byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3));
    }
    return utf8;
}

// Text that switches between ASCII stretches and high bytes, with now and
// then a Shift-JIS lead byte before something that cannot follow it.
std::string MixedText(std::mt19937& random, size_t length) {
    static const unsigned char kAwkward[] = {0x7F, 0x80, 0x81, 0x9F, 0xA0, 0xC0, 0xDF,
                                             0xE0, 0xFC, 0xFD, 0xFF, 0x00, 0x0D};
    std::string text;
    while (text.size() < length) {
        switch (random() % 4) {
            case 0: text.append(random() % 40, static_cast<char>('a' + random() % 26)); break;
            case 1: text += static_cast<char>(0x80 + random() % 128); break;
            case 2: text += static_cast<char>(kAwkward[random() % sizeof kAwkward]); break;
            default: text += static_cast<char>(random() % 256); break;
        }
    }
    text.resize(length);
    return text;
}

TEST(Utf8FastPath, GivesWhatTheGeneralWriterGives) {
    std::mt19937 random(7);
    for (const char* source : {"ISO-8859-1", "MACINTOSH", "WINDOWS31J"}) {
        for (size_t length : {0, 1, 2, 15, 16, 17, 31, 63, 64, 65, 127, 128, 129, 200, 1000, 4096, 20000}) {
            for (int round = 0; round < 8; ++round) {
                const std::string input = MixedText(random, length);
                Request request;
                request.source = source;
                const Outcome fast = ConvertLikeTheFilter(request, input);
                ASSERT_EQ(fast.result, 0) << source << ", " << length << " bytes";
                ASSERT_EQ(fast.output, ThroughUcs4(source, input)) << source << ", " << length << " bytes";
                ASSERT_FALSE(fast.left_bytes_past_count) << source << ", " << length << " bytes";
            }
        }
    }
}

// Japanese prose with stretches of ASCII, some longer than a block, so that
// blocks of pairs meet blocks without a high byte, and pairs lie across the
// edges of blocks and of the stretches of blocks converted together.
std::string JapaneseWithAscii(std::mt19937& random, size_t length) {
    static const char* const kPairs[] = {"\x82\xa0", "\x88\x9f", "\x9f\x88", "\x81\x42", "\x83\x94", "\x84\x40"};
    std::string text;
    while (text.size() < length) {
        const unsigned kind = random() % 16;
        if (kind == 0) text.append(random() % 200, static_cast<char>('a' + random() % 26));
        else if (kind == 1) text += static_cast<char>(0xA1 + random() % 63);  // half-width katakana
        else text += kPairs[random() % (sizeof kPairs / sizeof kPairs[0])];
    }
    text.resize(length);
    return text;
}

TEST(Utf8FastPath, JapaneseWithAsciiStretchesGivesWhatTheGeneralWriterGives) {
    std::mt19937 random(13);
    for (size_t length : {100, 1023, 1024, 1025, 3000, 20000, 65535}) {
        for (int round = 0; round < 6; ++round) {
            const std::string input = JapaneseWithAscii(random, length);
            Request request;
            request.source = "WINDOWS31J";
            request.capacity = static_cast<int32_t>(length) * 3 + 4;
            const Outcome fast = ConvertLikeTheFilter(request, input);
            ASSERT_EQ(fast.result, 0) << length << " bytes";
            ASSERT_EQ(fast.output, ThroughUcs4("WINDOWS31J", input)) << length << " bytes";
            ASSERT_FALSE(fast.left_bytes_past_count) << length << " bytes";
        }
    }
}

TEST(Utf8FastPath, FitsExactlyAndNeverWritesPastTheRoomItIsGiven) {
    std::mt19937 random(11);
    for (const char* source : {"ISO-8859-1", "MACINTOSH", "WINDOWS31J"}) {
        for (size_t length : {1, 16, 64, 100, 300, 5000}) {
            for (bool text_run : {false, true}) {
                const std::string input = MixedText(random, length);
                Request request;
                request.source = source;
                request.text_run = text_run;
                const std::string whole = ConvertLikeTheFilter(request, input).output;
                for (int32_t less = 0; less <= 40 && less <= static_cast<int32_t>(whole.size()); ++less) {
                    request.capacity = static_cast<int32_t>(whole.size()) - less;
                    const Outcome outcome = ConvertLikeTheFilter(request, input);
                    EXPECT_EQ(outcome.result == 0, less == 0) << source << ", capacity " << request.capacity;
                    EXPECT_FALSE(outcome.wrote_past_capacity) << source << ", capacity " << request.capacity;
                    EXPECT_FALSE(outcome.left_bytes_past_count) << source << ", capacity " << request.capacity;
                    if (less == 0) {
                        EXPECT_EQ(outcome.output, whole);
                    }
                }
            }
        }
    }
}

// The fast paths look at 32 or 64 bytes at a time, and Shift-JIS finds
// where its characters start for a whole block at once: every kind of byte
// goes where a block ends or begins, or at the very end of the input.
constexpr size_t kEdgePlaces[] = {0, 1, 31, 32, 33, 62, 63, 64, 65, 126, 127, 128, 129};

// A text run read by the converter gives what its bytes mapped beforehand
// give, through the fast path and the general writer alike. In Shift-JIS a
// lead byte, or one of the three above them, keeps the byte after it as it is.
std::string MappedTextRun(const char* source, const std::string& run) {
    const bool pairs = std::string(source) == "WINDOWS31J";
    std::string mapped = run;
    for (size_t i = 0; i < mapped.size(); ++i) {
        const auto byte = static_cast<unsigned char>(mapped[i]);
        mapped[i] = static_cast<char>(QM_TEXT_RUN_BYTE(byte));
        if (pairs && ((byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0)) ++i;
    }
    return mapped;
}

void ExpectTextRunGivesItsMappedBytes(const char* source, const char* target, const std::string& run,
                                      const std::string& where) {
    Request request;
    request.source = source;
    request.target = target;
    request.capacity = static_cast<int32_t>(run.size()) * 4 + 4;
    const Outcome plain = ConvertLikeTheFilter(request, MappedTextRun(source, run));
    request.text_run = true;
    const Outcome text_run = ConvertLikeTheFilter(request, run);
    ASSERT_EQ(text_run.result, 0) << source << " to " << target << ", " << where;
    ASSERT_EQ(ToHex(text_run.output), ToHex(plain.output)) << source << " to " << target << ", " << where;
    ASSERT_FALSE(text_run.left_bytes_past_count) << source << " to " << target << ", " << where;
}

TEST(Utf8FastPath, TextRunsGiveWhatTheirMappedBytesGive) {
    std::mt19937 random(5);
    for (const char* source : {"ISO-8859-1", "MACINTOSH"}) {
        for (const char* target : {"UTF-8", "UTF-16"}) {
            for (size_t length : {0, 1, 15, 31, 32, 33, 63, 64, 65, 127, 128, 129, 200, 4096, 20000}) {
                for (int round = 0; round < 4; ++round)
                    ExpectTextRunGivesItsMappedBytes(source, target, MixedText(random, length),
                                                     std::to_string(length) + " bytes");
            }
        }
        // Every byte where blocks meet and last, in ASCII and in accented text.
        std::string accented;
        while (accented.size() < 400) accented += "caf\xe9 \x8e\xd2t\x09";
        for (const std::string& text : {std::string(400, 'x'), accented}) {
            for (size_t place : kEdgePlaces) {
                for (int byte = 0; byte < 256; ++byte) {
                    std::string run = text;
                    run[place] = static_cast<char>(byte);
                    run[place + 1] = static_cast<char>(255 - byte);
                    ExpectTextRunGivesItsMappedBytes(source, "UTF-8", run,
                                                     "byte " + std::to_string(byte) + " at " + std::to_string(place));
                    ExpectTextRunGivesItsMappedBytes(source, "UTF-8", text.substr(0, place + 65) + char(byte),
                                                     "byte " + std::to_string(byte) + " last");
                }
            }
        }
    }
}

// Japanese text with the bytes a run's map changes: control codes and 0xD0,
// which is also a trail byte and a half-width katakana letter, and the three
// bytes above the lead bytes, which take the byte after them in a run but
// are no lead bytes to the code page.
std::string JapaneseRun(std::mt19937& random, size_t length) {
    static const unsigned char kMapped[] = {0x01, 0x02, 0x09, 0x0B, 0x0C, 0xD0, 0xD0, 0xFD, 0xFF, 0x00, 0x0A};
    std::string text = JapaneseWithAscii(random, length);
    for (size_t i = random() % 50; i < text.size(); i += 1 + random() % 50)
        text[i] = static_cast<char>(kMapped[random() % sizeof kMapped]);
    return text;
}

TEST(Utf8FastPath, ShiftJisRunsLeaveTheSecondBytesOfTheirPairs) {
    std::mt19937 random(17);
    for (const char* target : {"UTF-8", "UTF-16"}) {
        for (size_t length : {0, 1, 2, 63, 64, 65, 127, 129, 1023, 1024, 1025, 1089, 4096, 20000}) {
            for (int round = 0; round < 4; ++round) {
                const std::string where = std::to_string(length) + " bytes";
                ExpectTextRunGivesItsMappedBytes("WINDOWS31J", target, MixedText(random, length), where);
                ExpectTextRunGivesItsMappedBytes("WINDOWS31J", target, JapaneseRun(random, length), where);
            }
        }
    }
    // Each byte after a lead byte, a pair and a byte of no character (before
    // a pair of lead bytes, which the run and the code page pair differently),
    // where blocks and stretches of blocks meet, and last.
    for (const char* before : {"\x82", "\x88\x9f", "\xfd", "\xfd\x82", "\xfd\x82\x82", "a"}) {
        for (size_t place : {0, 1, 62, 63, 64, 65, 127, 1022, 1023, 1024, 1025}) {
            for (int byte = 0; byte < 256; ++byte) {
                std::string run(1200, 'x');
                run.replace(place, std::strlen(before), before);
                run[place + std::strlen(before)] = static_cast<char>(byte);
                const std::string where = "byte " + std::to_string(byte) + " at " + std::to_string(place);
                ExpectTextRunGivesItsMappedBytes("WINDOWS31J", "UTF-8", run, where);
                ExpectTextRunGivesItsMappedBytes("WINDOWS31J", "UTF-8", run.substr(0, place + std::strlen(before) + 1),
                                                 where + ", last");
            }
        }
    }
}

struct EdgeCase {
    const char* input_hex;
    const char* expected_hex;
};

// Shift-JIS between ASCII text: expected bytes from glibc's iconv.
const EdgeCase kShiftJisEdgeCases[] = {
    {"82a0", "e38182"},                      // hiragana a
    {"b1", "efbdb1"},                        // half-width katakana a
    {"889f889f889f", "e4ba9ce4ba9ce4ba9c"},  // lead bytes that are each other's trail bytes
    {"9f88", "e6b195"},                      // a trail byte that is also a lead byte
    {"817f", "3f7f"},                        // a lead byte before a byte that cannot trail
    {"8120", "3f20"},
    {"81fd", "3f3f"},
    {"8540", "3f"},    // a pair that is no character
    {"a0fd", "3f3f"},  // single bytes that are no character
    {"5c7e", "5c7e"},
};

TEST(Utf8FastPath, ShiftJisCharactersWhereBlocksMeet) {
    for (const EdgeCase& c : kShiftJisEdgeCases) {
        for (size_t place : kEdgePlaces) {
            const std::string before(place, 'a');
            const std::string after(200, 'b');
            Request request;
            request.source = "WINDOWS31J";
            const std::string input = before + FromHex(c.input_hex) + after;
            EXPECT_EQ(ToHex(ConvertLikeTheFilter(request, input).output), ToHex(before) + c.expected_hex + ToHex(after))
                << c.input_hex << " at " << place;
        }
    }
}

TEST(Utf8FastPath, ShiftJisLeadByteAtTheEndOfTheInput) {
    for (size_t length : {64, 65, 66, 128, 129, 130, 200}) {
        for (const char* last : {"81", "e0", "fc", "82a081"}) {
            const std::string input = std::string(length, 'a') + FromHex(last);
            Request request;
            request.source = "WINDOWS31J";
            const std::string expected =
                ToHex(std::string(length, 'a')) + (std::string(last).size() == 2 ? "3f" : "e381823f");
            EXPECT_EQ(ToHex(ConvertLikeTheFilter(request, input).output), expected) << last << " after " << length;
        }
    }
}

// Every byte, then a byte of each kind after it, in every place where a
// block meets the next, against the general writer; in Japanese text too,
// where the characters before decide whether the byte starts one.
TEST(Utf8FastPath, EveryByteWhereBlocksMeetGivesWhatTheGeneralWriterGives) {
    const unsigned char kAfter[] = {0x00, 0x3F, 0x40, 0x7E, 0x7F, 0x80, 0x81, 0x9F, 0xA0, 0xDF, 0xE0, 0xFC, 0xFD, 0xFF};
    std::string japanese;
    while (japanese.size() < 300) japanese += FromHex("82a0889fb141");
    for (const char* source : {"ISO-8859-1", "MACINTOSH", "WINDOWS31J"}) {
        for (const std::string& text : {std::string(300, 'x'), japanese}) {
            for (size_t place : kEdgePlaces) {
                for (int byte = 0; byte < 256; ++byte) {
                    for (unsigned char after : kAfter) {
                        std::string input = text;
                        input[place] = static_cast<char>(byte);
                        input[place + 1] = static_cast<char>(after);
                        Request request;
                        request.source = source;
                        const Outcome outcome = ConvertLikeTheFilter(request, input);
                        ASSERT_EQ(outcome.output, ThroughUcs4(source, input))
                            << source << ", byte " << byte << " then " << int{after} << " at " << place;
                        ASSERT_FALSE(outcome.left_bytes_past_count) << source << ", byte " << byte << " at " << place;
                    }
                    // The byte last.
                    const std::string ending = text.substr(0, place + 1 + 64) + static_cast<char>(byte);
                    Request request;
                    request.source = source;
                    ASSERT_EQ(ConvertLikeTheFilter(request, ending).output, ThroughUcs4(source, ending))
                        << source << ", byte " << byte << " last, after " << place + 65;
                }
            }
        }
    }
}

}  // namespace
