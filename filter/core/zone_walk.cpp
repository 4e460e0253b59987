#include "filter/core/zone_walk.h"

#include <cassert>
#include <cstring>

#include "contracts/result_codes.h"
#include "filter/core/cdr_array.h"
#include "filter/core/input.h"
#include "filter/core/zone_reader.h"
#include "filter/core/zone_skip.h"

namespace {

constexpr uint32_t kEntryOffset = 4;  // the entry follows its length word in the buffer
// Bytes read at a time while searching for the zone directory.
constexpr int32_t kScanBlockSize = 64 * 1024;

[[nodiscard]] ZoneResult ReadZone(FilterContext* context, const ZoneEntry& entry) {
    assert(entry.length >= kShortestEntry && "the walk refuses shorter entries before they are read");
    for (const ZoneReader& reader : ZoneReaderList(context->zone_readers, context->zone_reader_count)) {
        if (reader.zone_type == entry.bytes[kEntryTypeOffset]) return reader.read(context, entry);
    }
    return QM_OK;
}

// A zone broke off with error: each reader that gathers may make something
// of it (a spreadsheet frame inside another document still gives its cells).
[[nodiscard]] int OfferBrokenZone(FilterContext* context, int error) {
    (void)ForEachReaderState(context, [context, &error](const ZoneReader& reader) {
        if (reader.on_broken_zone != nullptr && error != QM_OK) error = reader.on_broken_zone(context, error);
        return QM_OK;
    });
    return error;
}

// NextZone to go on with the next entry, ZonesEnd to end the walk, else an error.
[[nodiscard]] ZoneResult SettleZoneResult(FilterContext* context, ZoneResult result) {
    if (result.end() != ZoneEnd::None) return result;
    if (result.code() == QM_OK) return SkipToNextZone(context);
    // The walk goes on after a zone whose error a reader made good.
    const int error = OfferBrokenZone(context, result.code());
    return error == QM_OK ? SettleZoneResult(context, QM_OK) : error;
}

[[nodiscard]] int ReadZoneList(FilterContext* context, WorkBuffer& buffer) {
    for (int32_t entry_number = 0; entry_number < context->zone_count; ++entry_number) {
        if (ReadBytes(context, buffer.data(), 4) < 4) return QM_ERR_FORMAT;
        const int32_t length = Read32(buffer.data());
        if (length < kShortestEntry) return QM_ERR_FORMAT;
        const int32_t got = ReadGrowing(context, buffer, kEntryOffset, length);
        if (got < 0) return QM_ERR_NO_MEMORY;
        if (got < length) return QM_ERR_FORMAT;
        const ZoneEntry entry{buffer.data() + kEntryOffset, length};
        if (Read16(entry.bytes + kEntryZoneNumberOffset) > context->zone_count) return QM_ERR_FORMAT;
        const ZoneResult result = SettleZoneResult(context, ReadZone(context, entry));
        if (result.end() != ZoneEnd::NextZone) return result.code();
    }
    return QM_OK;
}

}  // namespace

int FindZoneDirectory(FilterContext* context) {
    // The input is searched a block at a time. The last three bytes of a
    // block stay in front of the next, so that a tag across two blocks is
    // found, and a "D" just before the tag (a zone count whose low byte is
    // 0x44) cannot hide it.
    constexpr int32_t kCarried = 3;
    WorkBuffer buffer;
    if (!buffer.Allocate(kCarried + kScanBlockSize)) return QM_ERR_NO_MEMORY;
    uint8_t* const bytes = buffer.data();
    int32_t carried = 0;
    for (;;) {
        const int32_t got = ReadBytes(context, bytes + carried, kScanBlockSize);
        if (got < 1) return QM_ERR_FORMAT;
        const int32_t held = carried + got;
        for (const uint8_t* at = bytes; held - (at - bytes) >= 4; ++at) {
            at = static_cast<const uint8_t*>(std::memchr(at, 'D', static_cast<size_t>(held - 3 - (at - bytes))));
            if (at == nullptr) break;
            if (!IsTag(at, "DSET")) continue;
            // Back to the two bytes before the tag for the zone count, then past the tag.
            const int32_t read_past_tag = held - static_cast<int32_t>(at - bytes) - 4;
            uint8_t count[2];
            if (CdrSeek(context->input_file, -read_past_tag - 6, CDR_SEEK_CURRENT) != 0 ||
                ReadBytes(context, count, 2) < 2 || CdrSeek(context->input_file, 4, CDR_SEEK_CURRENT) != 0)
                return QM_ERR_FORMAT;
            context->zone_count = Read16(count);
            return QM_OK;
        }
        carried = held < kCarried ? held : kCarried;
        std::memmove(bytes, bytes + held - carried, static_cast<size_t>(carried));
    }
}

int WalkZones(FilterContext* context) {
    WorkBuffer buffer;
    if (!buffer.Allocate(kWorkBufferSize)) return QM_ERR_NO_MEMORY;
    uint8_t count[2];
    uint8_t tag[4];
    int result = QM_OK;
    if (ReadBytes(context, count, 2) == 2 && ReadBytes(context, tag, 4) == 4 && IsTag(tag, "DSET"))
        context->zone_count = Read16(count);
    else result = FindZoneDirectory(context);
    if (result != QM_OK) return result;
    ++context->dset_counter;
    return ReadZoneList(context, buffer);
}
