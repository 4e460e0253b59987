// Puts a document together in file order: header, zone list, style section.
#include <algorithm>
#include <cstdio>

#include "builder/sections.h"

namespace awbuilder {
namespace {

// Assembles the file's bytes by appending each part in turn, and writes them to disk. Build runs
// BuildWithSelf once, or twice when an object is to hold the document itself. AddZone and
// AddCellFormat only extend the structs that Build reads later. WriteBytes and BytesFromHex are
// helpers that stand apart from the document.
constexpr size_t kDirectoryEntryFixedSize = 84;

bool EmbedsSelf(const Document& document) {
    for (const Zone& zone : document.zones) {
        for (const ObjectEntry& object : zone.objects) {
            if (object.embeds_self) return true;
        }
    }
    return false;
}

Bytes BuildWithSelf(const Document& document, const Bytes& self) {
    Bytes bytes;
    ByteWriter out(bytes);
    WriteHeader(document.header, out);
    out.Append(document.garbage_before_zones);
    out.U16(document.zone_count.value_or(static_cast<uint16_t>(document.zones.size())));
    for (size_t i = 0; i < document.zones.size(); ++i) {
        const Zone& zone = document.zones[i];
        if (zone.tagged) out.Append("DSET");
        WriteDirectoryEntry(zone.entry, static_cast<uint16_t>(i + 1), out);
        if (zone.objects.empty()) {
            out.Append(zone.data);
        } else {
            WriteObjectData(zone.objects, self, out);
        }
    }
    out.Append(document.zone_list_end);
    if (document.has_style_section) WriteStyleSection(document.style, document.header.version, out);
    return bytes;
}

}  // namespace

void WriteDirectoryEntry(const DirectoryEntry& entry, uint16_t position, ByteWriter& out) {
    Bytes fields(kDirectoryEntryFixedSize);
    ByteWriter put(fields);
    put.PutU16(0, entry.own_entry_count);
    put.PutU16(6, entry.own_entry_size);
    put.PutU8(10, entry.subtype);
    put.PutU8(12, static_cast<uint8_t>(entry.type));
    put.PutU16(14, entry.number.value_or(position));
    put.Append(entry.own_entries);
    out.U32(entry.length.value_or(static_cast<uint32_t>(fields.size())));
    out.Append(fields);
}

Zone& Document::AddZone(Zone zone) {
    zones.push_back(std::move(zone));
    return zones.back();
}

uint16_t Document::AddCellFormat(const CellFormat& format) {
    // Style 0, which unformatted cells carry, keeps the general format.
    if (style.cell_formats.empty()) {
        style.cell_formats.push_back(CellFormat{});
        style.styles.push_back({0, 0});
    }
    uint16_t next_style = 0;
    for (const StyleEntry& entry : style.styles) next_style = std::max<uint16_t>(next_style, entry.index + 1);
    style.styles.push_back({next_style, static_cast<uint16_t>(style.cell_formats.size())});
    style.cell_formats.push_back(format);
    return next_style;
}

Bytes Document::Build() const {
    if (!EmbedsSelf(*this)) return BuildWithSelf(*this, {});
    return BuildWithSelf(*this, BuildWithSelf(*this, {}));
}

bool Document::WriteFile(const std::string& path) const { return WriteBytes(path, Build()); }

bool WriteBytes(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

std::optional<Bytes> BytesFromHex(std::string_view hex) {
    Bytes bytes;
    int high = -1;
    for (char c : hex) {
        if (c == ' ' || c == '\t') continue;
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) return std::nullopt;
    return bytes;
}

}  // namespace awbuilder
