// Text zones: three leading blocks, the run table as the fourth block, then
// one length-prefixed chunk of text per run.
#include "builder/byte_writer.h"

namespace awbuilder {
namespace {

constexpr size_t kRunEntrySize = 10;
// Real documents carry blocks of 8, 18 and 0 bytes before the run table; the
// readers pass over them.
constexpr size_t kLeadingBlockSizes[] = {8, 18, 0};

}  // namespace

TextRun Text(Bytes bytes) {
    TextRun run;
    run.bytes = std::move(bytes);
    return run;
}
TextRun Text(std::string_view text) { return Text(Bytes(text.begin(), text.end())); }
TextRun TextHex(std::string_view hex) { return Text(BytesFromHex(hex).value_or(Bytes())); }
TextRun ParagraphEnd() { return Text("\r"); }
TextRun Tab() { return Text("\t"); }

std::vector<TextRun> RunsOf(std::string_view text, size_t run_size) {
    std::vector<TextRun> runs;
    for (size_t at = 0; at < text.size(); at += run_size) runs.push_back(Text(text.substr(at, run_size)));
    return runs;
}

Zone TextZone(const std::vector<TextRun>& runs) {
    Zone zone;
    zone.entry.type = ZoneType::Text;
    ByteWriter out(zone.data);
    for (size_t size : kLeadingBlockSizes) out.Block(Bytes(size));

    out.U32(static_cast<uint32_t>(runs.size() * kRunEntrySize));
    uint32_t position = 0;
    for (const TextRun& run : runs) {
        out.U32(run.start.value_or(position));
        out.U16(run.table_length.value_or(static_cast<uint16_t>(run.bytes.size())));
        out.Zeros(4);
        position += static_cast<uint32_t>(run.bytes.size());
    }
    for (const TextRun& run : runs) {
        out.U32(run.chunk_length.value_or(static_cast<uint32_t>(run.bytes.size())));
        out.Append(run.bytes);
    }
    return zone;
}

}  // namespace awbuilder
