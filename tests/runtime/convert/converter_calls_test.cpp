// The converter's calls beyond the conversions themselves: refused names and
// bad calls, the output capacity, the byte-order mark over several pieces,
// the thread-local input, holding no resources, and the code-to-name table.
#include "contracts/caldrun.h"
#include "tests/runtime/convert/filter_sequence.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

using convert_test::ConvertLikeTheFilter;
using convert_test::FromHex;
using convert_test::kFilterCapacity;
using convert_test::Outcome;
using convert_test::Request;
using convert_test::ToHex;

// The resource test at the end walks this whole list with WINDOWS31J as the source and needs every
// conversion to succeed, so a name added here must be one the converter accepts.
const char* const kAllTargets[] = {
    "ISO-10646-UCS-2", "ISO-10646-UCS-4",  "UTF-8",        "UTF-16",     "ChineseGBK",  "GB18030",
    "ChineseBIG5",     "EUC-JP",           "EUC-JP-FIX",   "WINDOWS31J", "ISO-2022-JP", "Shift_JIS",
    "Shift_JIS-2004",  "ISO-2022-JP-2004", "EUC-JIS-2004", "ISO-8859-1", "KoreanKSC",   "MACINTOSH",
};

// Value-initialised first, so whatever is not set here is zero. That includes start_of_output, so
// no byte-order mark is written unless a test asks for one.
CdrConverterSettings PlainSettings() {
    CdrConverterSettings settings{};
    settings.byte_order = 1;
    settings.one_a = 1;
    settings.one_b = 1;
    settings.output_form = CDR_FORM_PLAIN;
    return settings;
}

// Each request differs from an accepted one in a single value, so a refusal can have one cause
// only. That is why the target goes back to UTF-8 before the source is spoiled.
TEST(ConverterRefuses, UnknownNamesAndOutputForms) {
    Request request;
    request.target = "UTF-7";
    EXPECT_NE(ConvertLikeTheFilter(request, "a").result, 0);
    request.target = "UTF-8";
    request.source = "KOI8-R";
    EXPECT_NE(ConvertLikeTheFilter(request, "a").result, 0);
    // An unknown name is reported as a negative id, because 0 is a real one: the other tests load
    // Latin-1 input with it.
    EXPECT_LT(CdrEncodingId("KOI8-R", 0), 0);
    EXPECT_LT(CdrEncodingId(nullptr, 0), 0);
    request.source = "ISO-8859-1";
    for (int32_t form : {0, 6}) {
        request.output_form = form;
        EXPECT_NE(ConvertLikeTheFilter(request, "a").result, 0) << "form " << form;
    }
    // Forms 2 and 5 are accepted while 0 and 6 are not, and for plain ASCII both leave the bytes
    // as they are.
    for (int32_t form : {2, 5}) {
        request.output_form = form;
        Outcome outcome = ConvertLikeTheFilter(request, "a");
        EXPECT_EQ(outcome.result, 0) << "form " << form;
        EXPECT_EQ(outcome.output, "a");
    }
}

TEST(ConverterRefuses, NullPointersAndStatesNeverOpened) {
    CdrConverterSettings settings = PlainSettings();
    CdrSourceHeader header{0, 0, 1};
    CdrConverterState state{};
    EXPECT_NE(CdrOpenConverter(nullptr, &settings, "UTF-8"), 0);
    EXPECT_NE(CdrOpenConverter(&state, nullptr, "UTF-8"), 0);
    EXPECT_NE(CdrOpenConverter(&state, &settings, nullptr), 0);
    EXPECT_NE(CdrAttachSource(&state, &header, "ISO-8859-1"), 0) << "a zeroed state was never opened";
    EXPECT_NE(CdrAttachSource(nullptr, &header, "ISO-8859-1"), 0);
    EXPECT_NE(CdrConvert(&state), 0);
    EXPECT_NE(CdrConvert(nullptr), 0);
    CdrAbandonConverter(nullptr);

    // From here the state is properly opened. The output area and an empty input are supplied as
    // well, so that the source is the one thing still lacking when the conversion is refused.
    ASSERT_EQ(CdrOpenConverter(&state, &settings, "UTF-8"), 0);
    EXPECT_NE(CdrAttachSource(&state, &header, nullptr), 0);
    char output[16];
    char scratch[16];
    state.output.data = output;
    state.output_capacity = sizeof output;
    CdrLoadInput(scratch, "", 0, 0);
    EXPECT_NE(CdrConvert(&state), 0) << "no source attached";
    ASSERT_EQ(CdrAttachSource(&state, &header, "ISO-8859-1"), 0);
    CdrAbandonConverter(&state);
    // Loaded afresh, so that a missing or used-up input cannot be what makes the next conversion
    // fail.
    CdrLoadInput(scratch, "", 0, 0);
    EXPECT_NE(CdrConvert(&state), 0) << "abandoned";
}

// A Latin-1 to UTF-8 converter, opened as the filter opens one, whose output
// area is a small buffer of its own.
struct Latin1ToUtf8 {
    CdrConverterState state{};
    char output[16] = {};

    // Gives false at the first call that fails. The state keeps a pointer into this object's own
    // output array, so the object has to stay where it is, and alive, for as long as the state is
    // used.
    [[nodiscard]] bool Open() {
        CdrConverterSettings settings = PlainSettings();
        CdrSourceHeader header{0, 0, 1};
        if (CdrOpenConverter(&state, &settings, "UTF-8") != 0) return false;
        if (CdrAttachSource(&state, &header, "ISO-8859-1") != 0) return false;
        state.output.data = output;
        state.output_capacity = sizeof output;
        return true;
    }
};

// Runs the bad loads one after another against a single state, then a good one. The good one must
// still convert, which shows that a refused input does not spoil the state.
TEST(ConverterRefuses, InputThatWasNotLoaded) {
    Latin1ToUtf8 converter;
    ASSERT_TRUE(converter.Open());
    CdrConverterState& state = converter.state;
    const char* output = converter.output;
    char scratch[32];

    // Loaded input belongs to the thread and not to the state, so this also needs earlier tests on
    // the same thread to have left nothing waiting.
    EXPECT_NE(CdrConvert(&state), 0) << "nothing loaded";
    CdrLoadInput(scratch, "abc", -1, 0);
    EXPECT_NE(CdrConvert(&state), 0) << "negative length";
    CdrLoadInput(nullptr, "abc", 3, 0);
    EXPECT_NE(CdrConvert(&state), 0) << "no scratch block";
    CdrLoadInput(scratch, nullptr, 3, 0);
    EXPECT_NE(CdrConvert(&state), 0) << "no bytes";
    CdrLoadInput(scratch, "abc", 3, 7);
    EXPECT_NE(CdrConvert(&state), 0) << "unknown encoding id";
    // The id is a known one here, but the state was attached to ISO-8859-1, and the two have to
    // agree.
    CdrLoadInput(scratch, "abc", 3, CdrEncodingId("WINDOWS31J", 1));
    EXPECT_NE(CdrConvert(&state), 0) << "input of another source set";

    CdrLoadInput(scratch, "abc", 3, 0);
    ASSERT_EQ(CdrConvert(&state), 0);
    EXPECT_EQ(std::string(output, state.output_count), "abc");
    EXPECT_NE(CdrConvert(&state), 0) << "an input is converted once";
    // The capacity stays at 16, so the null pointer alone has to cause the refusal.
    state.output.data = nullptr;
    CdrLoadInput(scratch, "abc", 3, 0);
    EXPECT_NE(CdrConvert(&state), 0) << "no output area";
}

TEST(ConverterCapacity, FailsCleanlyWhenThePieceDoesNotFit) {
    struct CapacityCase {
        const char* source;
        const char* target;
        int32_t start_of_output;
        const char* input_hex;
        int32_t capacity;
        bool fits;
    };
    // Capacities sit at the exact size and just below it. Latin-1 61 e9 becomes 61 c3 a9, 3 bytes;
    // the UTF-16 mark and one unit take 4. In ISO-2022-JP the sum is 3 for the escape, 2 for the
    // character and 3 for the way back: 7 cuts into the closing escape, and 4 cuts into the
    // character itself.
    const CapacityCase cases[] = {
        {"ISO-8859-1", "UTF-8", 0, "61e9", 3, true},
        {"ISO-8859-1", "UTF-8", 0, "61e9", 2, false},
        {"ISO-8859-1", "UTF-16", 1, "61", 4, true},
        {"ISO-8859-1", "UTF-16", 1, "61", 3, false},
        {"ISO-8859-1", "UTF-8", 0, "", 0, true},
        // hiragana a in ISO-2022-JP needs its escape in and the one back out
        {"WINDOWS31J", "ISO-2022-JP", 0, "82a0", 8, true},
        {"WINDOWS31J", "ISO-2022-JP", 0, "82a0", 7, false},
        {"WINDOWS31J", "ISO-2022-JP", 0, "82a0", 4, false},
    };
    for (const CapacityCase& c : cases) {
        Request request;
        request.source = c.source;
        request.target = c.target;
        request.start_of_output = c.start_of_output;
        request.capacity = c.capacity;
        Outcome outcome = ConvertLikeTheFilter(request, FromHex(c.input_hex));
        EXPECT_EQ(outcome.result == 0, c.fits) << c.target << " in " << c.capacity;
        // Checked for the fitting cases too, since a conversion could report success and still
        // have written too far.
        EXPECT_FALSE(outcome.wrote_past_capacity) << c.target << " in " << c.capacity;
    }
}

TEST(ConverterCapacity, RefusesAPieceLargerThanTheFiltersBuffer) {
    std::string hiragana;
    for (int i = 0; i < 30000; ++i) hiragana += "\x82\xa0";  // 90000 bytes of UTF-8
    // The capacity is left at the request's default, which the last check below expects to be
    // kFilterCapacity.
    Request request;
    request.source = "WINDOWS31J";
    Outcome outcome = ConvertLikeTheFilter(request, hiragana);
    EXPECT_NE(outcome.result, 0);
    EXPECT_FALSE(outcome.wrote_past_capacity);

    // Each character is two bytes in Shift-JIS and three in UTF-8, so 21846 of them shrink the
    // input to 43692 bytes without splitting a pair, and the output fills the buffer to its last
    // byte.
    hiragana.resize(2 * 21846);  // 65538 bytes exactly
    outcome = ConvertLikeTheFilter(request, hiragana);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.output.size(), static_cast<size_t>(kFilterCapacity));
}

// The empty piece must leave the mark pending: "A" then comes out as feff0041 and "B" as 0042,
// although start_of_output was set just once. So the state itself remembers whether the mark was
// written, and a new document needs a newly opened state.
TEST(ConverterMark, ComesOnlyBeforeTheFirstBytesOfAState) {
    CdrConverterSettings settings = PlainSettings();
    settings.start_of_output = 1;
    CdrSourceHeader header{0, 0, 1};
    CdrConverterState state{};
    ASSERT_EQ(CdrOpenConverter(&state, &settings, "ISO-10646-UCS-2"), 0);
    ASSERT_EQ(CdrAttachSource(&state, &header, "ISO-8859-1"), 0);
    char output[16];
    char scratch[32];
    state.output.data = output;
    state.output_capacity = sizeof output;
    std::string pieces[] = {"", "A", "B"};
    std::string expected[] = {"", "feff0041", "0042"};
    for (int i = 0; i < 3; ++i) {
        CdrLoadInput(scratch, pieces[i].data(), static_cast<int32_t>(pieces[i].size()), 0);
        ASSERT_EQ(CdrConvert(&state), 0);
        // Every conversion starts again at the front of the output area, and output_count covers
        // that piece alone.
        EXPECT_EQ(ToHex(std::string(output, state.output_count)), expected[i]) << "piece " << i;
    }
}

// The count is what the command line reports per document: only the
// characters the target cannot hold, not those it writes, and per thread.
TEST(ConverterSubstitutions, CountsTheCharactersTheTargetCannotHold) {
    // The question mark in the ISO-2022-JP case is real input, so only the character before it
    // counts and the sum is 1, not 2.
    const struct {
        const char* target;
        const char* input;
        uint32_t substituted;
    } cases[] = {{"ISO-8859-1", "Caf\xE9", 0}, {"UTF-8", "\xE9\xE8\xFF", 0}, {"ChineseBIG5", "Caf\xE9 cr\xE8me", 2},
                 {"KoreanKSC", "\xE9", 1},     {"ISO-2022-JP", "\xFF?", 1},  {"ISO-10646-UCS-2", "\xFF", 0}};
    for (const auto& c : cases) {
        Request request;
        request.target = c.target;
        // The counter keeps running across conversions on a thread, so only the difference between
        // two readings means anything.
        const uint32_t before = CdrSubstitutedCount();
        ASSERT_EQ(ConvertLikeTheFilter(request, c.input).result, 0) << c.target;
        EXPECT_EQ(CdrSubstitutedCount() - before, c.substituted) << c.target;
    }
    Request request;
    request.target = "KoreanKSC";
    const uint32_t here = CdrSubstitutedCount();
    // Joined before the counter is read again. If the count were shared, the two characters
    // converted there would raise it by 2.
    std::thread([&] { (void)ConvertLikeTheFilter(request, "\xE9\xE9"); }).join();
    EXPECT_EQ(CdrSubstitutedCount(), here) << "another thread's substitutions";
}

TEST(ConverterThreads, InputLoadedOnOneThreadIsNotConvertedOnAnother) {
    Latin1ToUtf8 converter;
    ASSERT_TRUE(converter.Open());
    CdrConverterState& state = converter.state;
    const char* output = converter.output;
    char scratch[32];
    CdrLoadInput(scratch, "abc", 3, 0);
    // Starts as 0, the value for success, so the check below passes only if the other thread
    // really stored a failure.
    int32_t other_result = 0;
    std::thread([&] { other_result = CdrConvert(&state); }).join();
    EXPECT_NE(other_result, 0);
    // The refused attempt on the other thread must not use up the input, which is still waiting on
    // this one.
    ASSERT_EQ(CdrConvert(&state), 0);
    EXPECT_EQ(std::string(output, state.output_count), "abc");
}

// Under the sanitizer build a converter that held anything would show up as
// a leak: the filter never closes a converter that succeeded.
TEST(ConverterResources, OpenAndConvertWithoutClosingHoldsNothing) {
    Request request;
    request.source = "WINDOWS31J";
    request.start_of_output = 1;
    // 200 rounds over 18 targets open 3600 converters. The helper abandons a converter only after
    // a failure, so none of these is ever closed.
    for (int round = 0; round < 200; ++round) {
        for (const char* target : kAllTargets) {
            request.target = target;
            ASSERT_EQ(ConvertLikeTheFilter(request, "A\x82\xa0\x87\x40").result, 0) << target;
        }
    }
}

TEST(EncodingNameForCode, NamesTheKnownCodes) {
    struct CodeCase {
        int32_t code;
        const char* name;
    };
    // Several codes may share a name, as 2000 and 932 do, so a name does not lead back to one
    // code.
    const CodeCase cases[] = {{0, "ISO-8859-1"}, {2000, "WINDOWS31J"}, {932, "WINDOWS31J"},  {10000, "MACINTOSH"},
                              {65001, "UTF-8"},  {936, "ChineseGBK"},  {51932, "EUC-JP-FIX"}};
    for (const CodeCase& c : cases) {
        char buffer[33];
        ASSERT_EQ(CdrEncodingNameForCode(c.code, buffer, sizeof buffer), 0) << c.code;
        EXPECT_STREQ(buffer, c.name);
    }
    // Filled beforehand, so that the empty text below proves the failing call cleared the buffer.
    char buffer[33] = "x";
    EXPECT_NE(CdrEncodingNameForCode(12345, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_NE(CdrEncodingNameForCode(2000, buffer, 10), 0) << "WINDOWS31J and its zero need 11 bytes";
    EXPECT_EQ(CdrEncodingNameForCode(2000, buffer, 11), 0);
    EXPECT_NE(CdrEncodingNameForCode(2000, nullptr, 33), 0);
}

}  // namespace
