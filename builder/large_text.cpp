// A large word-processing document for the benchmarks: plain Western text in
// paragraphs, spread over zones of about a megabyte.
#include <algorithm>

#include "builder/document_builder.h"

namespace awbuilder {
namespace {

constexpr size_t kZoneTextSize = 1 << 20;
constexpr size_t kParagraphSize = 700;

const char* const kWords[] = {"the",   "quick", "brown",  "fox",    "jumped",  "over",    "lazy",
                              "dog",   "and",   "rabbit", "looked", "at",      "a",       "watch",
                              "river", "bank",  "sister", "book",   "without", "pictures"};

// Deterministic words, so that every run of the benchmark reads the same document.
std::string ZoneText(size_t size, uint32_t& seed) {
    std::string text;
    text.reserve(size + 16);
    size_t paragraph_start = 0;
    while (text.size() < size) {
        seed = seed * 1103515245u + 12345u;
        text += kWords[(seed >> 16) % (sizeof kWords / sizeof kWords[0])];
        if (text.size() - paragraph_start >= kParagraphSize) {
            text += ".\r";
            paragraph_start = text.size();
        } else {
            text += ' ';
        }
    }
    text.resize(size);
    return text;
}

}  // namespace

Document LargeTextDocument(size_t text_bytes) {
    Document document;
    document.header.title = "Large text";
    uint32_t seed = 1;
    for (size_t done = 0; done < text_bytes; done += kZoneTextSize) {
        const size_t size = std::min(kZoneTextSize, text_bytes - done);
        document.AddTextZone(RunsOf(ZoneText(size, seed)));
    }
    return document;
}

}  // namespace awbuilder
