#include "filter/core/zone_walk.h"

#include <cstring>

#include "contracts/result_codes.h"
#include "filter/cells/cells.h"
#include "filter/core/cdr_array.h"
#include "filter/core/input.h"
#include "filter/core/object_zone.h"
#include "filter/core/text_zone.h"
#include "filter/core/zone_codes.h"
#include "filter/core/zone_reader.h"
#include "filter/core/zone_skip.h"

namespace {

enum ZoneType : uint8_t {
    kObjectZone = 0,
    kTextZone = 1,
    kSpreadsheetZone = 2,
    kDatabaseZone = 3,
    kSkippedZoneA = 4,  // length-prefixed blocks, passed over by seeking
    kSkippedZoneB = 5,  // records of a word, 8 bytes and a block
};

constexpr uint32_t kEntryOffset = 4;  // the entry follows its length word in the buffer
// Bytes read at a time while searching for the zone directory.
constexpr int32_t kScanBlockSize = 64 * 1024;

// Database documents keep their field labels in text zones of other subtypes.
[[nodiscard]] bool IsReadDatabaseText(uint8_t subtype) { return subtype == 0x20 || subtype == 0x40 || subtype == 0x60; }

[[nodiscard]] int ReadTextZone(FilterContext* context, const ZoneEntry& entry) {
    if (context->document_kind == kKindDatabase && !IsReadDatabaseText(entry.bytes[kEntrySubtypeOffset]))
        return QM_OK;
    return WriteTextZone(context);
}

struct ZoneReader {
    uint8_t zone_type;
    ZoneReadFunction read;
};

// The reader for each ZoneType; a zone of any other type is passed over.
constexpr ZoneReader kZoneReaders[] = {
    {kObjectZone, ReadObjectZone},
    {kTextZone, ReadTextZone},
    {kSpreadsheetZone, cells::ReadSpreadsheetZone},
    {kDatabaseZone, cells::ReadDatabaseZone},
    {kSkippedZoneA, SkipZoneFormA},
    {kSkippedZoneB, SkipZoneFormB},
};

[[nodiscard]] int ReadZone(FilterContext* context, const ZoneEntry& entry) {
    for (const ZoneReader& reader : kZoneReaders) {
        if (reader.zone_type == entry.bytes[kEntryTypeOffset]) return reader.read(context, entry);
    }
    return QM_OK;
}

// 0 to go on with the next entry, ZonesEnd to end the walk, else an error.
[[nodiscard]] int SettleZoneResult(FilterContext* context, int result) {
    if (result == NextZone || result == ZonesEnd) return result == NextZone ? QM_OK : ZonesEnd;
    if (result == QM_OK) {
        result = SkipToNextZone(context);
        return result == NextZone ? QM_OK : result;
    }
    // A spreadsheet frame that breaks off inside another document still
    // gives the cells read so far, and the walk goes on after it.
    result = cells::WriteCellsOfBrokenFrame(context, result);
    return result == QM_OK ? SettleZoneResult(context, QM_OK) : result;
}

[[nodiscard]] int ReadZoneList(FilterContext* context, WorkBuffer& buffer) {
    int result = QM_OK;
    for (int32_t entry_number = 0; entry_number < context->zone_count && result == QM_OK; ++entry_number) {
        if (ReadBytes(context, buffer.data(), 4) < 4) return QM_ERR_FORMAT;
        const int32_t length = Read32(buffer.data());
        if (length < kShortestEntry) return QM_ERR_FORMAT;
        const int32_t got = ReadGrowing(context, buffer, kEntryOffset, length);
        if (got < 0) return QM_ERR_NO_MEMORY;
        if (got < length) return QM_ERR_FORMAT;
        const ZoneEntry entry{buffer.data() + kEntryOffset, length};
        if (Read16(entry.bytes + kEntryZoneNumberOffset) > context->zone_count) return QM_ERR_FORMAT;
        result = SettleZoneResult(context, ReadZone(context, entry));
    }
    return result;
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
    else
        result = FindZoneDirectory(context);
    if (result != QM_OK) return result;
    ++context->dset_counter;
    result = ReadZoneList(context, buffer);
    return result == ZonesEnd ? QM_OK : result;
}
