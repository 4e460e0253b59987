// The style section after the zone list: a skipped block, "HDNI", a second
// block, "STYL", 8 bytes, then tagged blocks: STYL, CELL, the extra ones, NAME.
#include <algorithm>

#include "builder/sections.h"

namespace awbuilder {
namespace {

constexpr size_t kTagOffset = 12;

TaggedBlock EmptyBlock(std::string tag, uint16_t entry_size, uint16_t header_word) {
    TaggedBlock block;
    block.tag = std::move(tag);
    block.entry_size = entry_size;
    block.header_word = header_word;
    return block;
}

struct StyleLayout {
    uint16_t entry_size;
    uint16_t header_word;  // entries start at 12 + this word
};

// As AppleWorks writes them: 86-byte headers in version 6, 80 in 5, 76 in 4.
StyleLayout StyleLayoutFor(uint8_t version) {
    if (version >= 6) return {30, 74};
    if (version == 5) return {28, 68};
    return {28, 64};
}

TaggedBlock StylBlock(const std::vector<StyleEntry>& styles, uint8_t version) {
    const StyleLayout layout = StyleLayoutFor(version);
    TaggedBlock block = EmptyBlock("STYL", layout.entry_size, layout.header_word);
    for (const StyleEntry& style : styles) {
        Bytes entry(layout.entry_size);
        ByteWriter(entry).PutU16(8, style.index);
        ByteWriter(entry).PutU16(20, style.value);
        block.entries.push_back(entry);
    }
    return block;
}

// 20-byte entries from 22; the format bytes stand at 10, 11, 14 and 15 (bytes 4
// and 5 hold a use count, left 0).
TaggedBlock CellBlock(const std::vector<CellFormat>& formats) {
    TaggedBlock block = EmptyBlock("CELL", 20, 10);
    for (const CellFormat& format : formats) {
        Bytes entry(20);
        entry[10] = format.kind;
        entry[11] = format.decimals;
        entry[14] = format.thousands ? 1 : 0;
        entry[15] = format.parentheses ? 1 : 0;
        block.entries.push_back(entry);
    }
    return block;
}

TaggedBlock NameBlock() { return EmptyBlock("NAME", 36, 4); }

void WriteTaggedBlock(const TaggedBlock& block, ByteWriter& out) {
    const size_t header_size = kTagOffset + block.header_word;
    Bytes bytes(std::max<size_t>(header_size, kTagOffset + 4));
    ByteWriter fields(bytes);
    fields.PutU16(0, block.count.value_or(static_cast<uint16_t>(block.entries.size())));
    fields.PutU16(6, block.entry_size);
    fields.PutU16(8, block.header_word);
    std::string tag = block.tag;
    tag.resize(4, '\0');
    std::copy(tag.begin(), tag.end(), bytes.begin() + kTagOffset);
    for (Bytes entry : block.entries) {
        entry.resize(block.entry_size);
        fields.Append(entry);
    }
    out.U32(block.length.value_or(static_cast<uint32_t>(bytes.size())));
    out.Append(bytes);
}

}  // namespace

void WriteStyleSection(const StyleSection& style, uint8_t version, ByteWriter& out) {
    out.Block(style.first_block);
    out.Append(style.marker);
    out.Block(style.second_block);
    out.Append("STYL");
    out.Zeros(8);

    if (style.blocks) {
        for (const TaggedBlock& block : *style.blocks) WriteTaggedBlock(block, out);
        return;
    }
    WriteTaggedBlock(StylBlock(style.styles, version), out);
    if (!style.cell_formats.empty()) WriteTaggedBlock(CellBlock(style.cell_formats), out);
    for (const TaggedBlock& block : style.extra_blocks) WriteTaggedBlock(block, out);
    WriteTaggedBlock(NameBlock(), out);
}

}  // namespace awbuilder
