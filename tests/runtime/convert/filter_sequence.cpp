/*
 * Runs one whole conversion for the tests: open a converter, attach the source, load the input,
 * convert, and gather the result. Those steps depend on each other, so the first failure ends the
 * run and its code is handed back. The output area is followed by guard bytes, which lets the
 * outcome also tell whether anything was written where it should not be. Two small helpers turn
 * bytes into hex text and back, so that test tables stay readable.
 */
#include "tests/runtime/convert/filter_sequence.h"

#include "contracts/caldrun.h"

#include <algorithm>
#include <cstring>

namespace convert_test {

namespace {
constexpr char kGuardByte = '\x5A';
// Writes that land further than this past the capacity are not noticed.
constexpr int32_t kGuardLength = 64;
}  // namespace

Outcome ConvertLikeTheFilter(const Request& request, const std::string& input) {
    Outcome outcome;
    CdrConverterSettings settings{};
    settings.byte_order = request.byte_order;
    settings.start_of_output = request.start_of_output;
    settings.one_a = 1;
    if (std::strcmp(request.target, "ISO-8859-1") == 0) settings.substitution[0] = settings.substitution[1] = '?';
    settings.one_b = 1;
    settings.output_form = request.output_form;
    CdrSourceHeader header{std::strcmp(request.source, "WINDOWS31J") == 0 ? 1 : 0, 0, 1};
    CdrConverterState state{};

    outcome.result = CdrOpenConverter(&state, &settings, request.target);
    // A converter that failed to open is not abandoned; one that opened and then failed later is.
    if (outcome.result != 0) return outcome;
    outcome.result = CdrAttachSource(&state, &header, request.source);
    if (outcome.result != 0) {
        CdrAbandonConverter(&state);
        return outcome;
    }
    // The filter's buffer is zero where no conversion wrote; guard bytes
    // after it show a write past the capacity.
    std::vector<char> output(static_cast<size_t>(request.capacity) + kGuardLength, kGuardByte);
    std::fill_n(output.begin(), request.capacity, '\0');
    state.output.data = output.data();
    state.output_count = 0;
    state.output_capacity = request.capacity;

    auto length = static_cast<int32_t>(input.size());
    // The block is freed only after the conversion, which takes its input from what was loaded
    // with it.
    void* scratch = CdrAlloc(static_cast<uint32_t>(length) + 16);
    const int32_t encoding_id = CdrEncodingId(request.source, header.double_byte);
    if (request.text_run) CdrLoadTextRun(scratch, input.data(), length, encoding_id);
    else CdrLoadInput(scratch, input.data(), length, encoding_id);
    outcome.result = CdrConvert(&state);
    CdrFree(scratch);
    if (outcome.result != 0) CdrAbandonConverter(&state);

    for (int32_t i = 0; i < kGuardLength; ++i)
        if (output[static_cast<size_t>(request.capacity + i)] != kGuardByte) outcome.wrote_past_capacity = true;
    if (outcome.result == 0) {
        outcome.output.assign(output.data(), static_cast<size_t>(state.output_count));
        // Looked at only after success; a failed conversion may leave part of its output behind.
        for (int32_t i = state.output_count; i < request.capacity; ++i)
            if (output[static_cast<size_t>(i)] != '\0') outcome.left_bytes_past_count = true;
    }
    return outcome;
}

std::string FromHex(const std::string& hex) {
    std::string bytes;
    // A last digit without a partner is dropped, so "61e" gives one byte.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string ToHex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Unsigned, because a negative char would index outside the digits; e9 gives 14 and 9, so
    // "e9".
    for (unsigned char byte : bytes) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 15]);
    }
    return hex;
}

}  // namespace convert_test
