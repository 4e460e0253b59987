// What converting 64 KiB of Shift-JIS text to UTF-8 and to UTF-16 costs
// through the calls the filter makes for every piece (open, attach, encoding
// id, scratch block, load, convert), for a few piece sizes. One call's output
// is at most 65538 bytes, so the text goes through in pieces, as the filter
// converts a document run by run.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/japanese_text.h"
#include "contracts/caldrun.h"

namespace {

constexpr size_t kTextSize = 64 * 1024;
constexpr int kRounds = 20;
constexpr int32_t kCapacity = 65538;

using Clock = std::chrono::steady_clock;

// Piece boundaries of about piece_size bytes that never split a character.
std::vector<size_t> PieceStarts(const std::string& text, size_t piece_size) {
    std::vector<size_t> starts;
    size_t position = 0;
    size_t next_cut = 0;
    while (position < kTextSize) {
        if (position >= next_cut) {
            starts.push_back(position);
            next_cut = position + piece_size;
        }
        auto byte = static_cast<unsigned char>(text[position]);
        position += (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC) ? 2 : 1;
    }
    starts.push_back(std::min(position, kTextSize));
    return starts;
}

// One piece exactly as the filter converts it; the bytes produced.
int32_t ConvertPiece(const char* target, const char* piece, int32_t length, char* output) {
    CdrConverterSettings settings{};
    settings.byte_order = 1;
    settings.one_a = 1;
    settings.one_b = 1;
    settings.output_form = CDR_FORM_PLAIN;
    CdrSourceHeader header{1, 0, 1};
    CdrConverterState state{};
    if (CdrOpenConverter(&state, &settings, target) != 0) return -1;
    if (CdrAttachSource(&state, &header, "WINDOWS31J") != 0) return -1;
    state.output.data = output;
    state.output_capacity = kCapacity;
    void* scratch = CdrAlloc(static_cast<uint32_t>(length) + 16);
    CdrLoadInput(scratch, piece, length, CdrEncodingId("WINDOWS31J", header.double_byte));
    int32_t result = CdrConvert(&state);
    CdrFree(scratch);
    return result == 0 ? state.output_count : -1;
}

void Measure(const char* target, const std::string& text, size_t piece_size) {
    std::vector<size_t> starts = PieceStarts(text, piece_size);
    std::vector<char> output(kCapacity);
    size_t pieces = starts.size() - 1;
    size_t input_bytes = starts.back();
    double best = 1e30;
    int64_t produced = 0;
    for (int round = 0; round < kRounds; ++round) {
        produced = 0;
        Clock::time_point start = Clock::now();
        for (size_t i = 0; i < pieces; ++i) {
            produced += ConvertPiece(target, text.data() + starts[i], static_cast<int32_t>(starts[i + 1] - starts[i]),
                                     output.data());
        }
        best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    std::printf(
        "%-7s %6zu-byte pieces: %5zu pieces, %8.0f ns per piece, total %8.1f us, %7.1f MB/s, %5.2f ns per input byte, "
        "%lld bytes out\n",
        target, piece_size, pieces, best / static_cast<double>(pieces), best / 1000.0,
        static_cast<double>(input_bytes) / best * 1000.0, best / static_cast<double>(input_bytes),
        static_cast<long long>(produced));
}

}  // namespace

int main() {
    bench::JapaneseTextMaker maker;
    const std::string text = maker.Make(kTextSize);
    std::printf("64 KiB of Shift-JIS text (%s), best of %d rounds (MB = 10^6 input bytes)\n", maker.Shares().c_str(),
                kRounds);
    for (const char* target : {"UTF-8", "UTF-16"})
        for (size_t piece_size : {256u, 4096u, 16384u}) Measure(target, text, piece_size);
    return 0;
}
