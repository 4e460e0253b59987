/*
 * Reads a text zone as a series of blocks, each a four-byte length and its bytes, until a closing
 * tag stands in place of a length. The fourth block is the run table, which goes to WriteTextRuns
 * for output; SkipToNextZone then reads on to the tag.
 */
#include "filter/core/text_zone.h"

#include <cassert>

#include "contracts/result_codes.h"
#include "filter/core/input.h"
#include "filter/core/output.h"
#include "filter/core/zone_skip.h"
#include "filter/core/zone_tags.h"

namespace {

constexpr int kMostTextBlocks = 256;
constexpr int kRunTableBlock = 4;

[[nodiscard]] bool IsReadDatabaseText(uint8_t subtype) { return subtype == 0x20 || subtype == 0x40 || subtype == 0x60; }

}  // namespace

ZoneResult ReadTextZone(FilterContext* context, const ZoneEntry& entry) {
    assert(entry.length > static_cast<int32_t>(kEntrySubtypeOffset));
    // QM_OK here means the reader stopped inside the zone, so the walk passes over the rest.
    if (context->document_kind == kKindDatabase && !IsReadDatabaseText(entry.bytes[kEntrySubtypeOffset])) return QM_OK;
    return WriteTextZone(context);
}

ZoneResult WriteTextZone(FilterContext* context) {
    WorkBuffer buffer;
    if (!buffer.Allocate(kWorkBufferSize)) return QM_ERR_NO_MEMORY;
    for (int block = 1; block <= kMostTextBlocks; ++block) {
        if (ReadBytes(context, buffer.data(), 4) < 4) return QM_ERR_FORMAT;
        if (const ZoneEnd tag = ZoneTagAt(context, buffer.data()); tag != ZoneEnd::None) return tag;
        const int32_t length = Read32(buffer.data());
        int32_t got = 0;
        if (length > 0) {
            got = ReadGrowing(context, buffer, 4, length);
            if (got < 0) return QM_ERR_NO_MEMORY;
            if (got == 0) return QM_ERR_FORMAT;
        }
        // Empty blocks count too: with lengths 0, 0, 8, 20 the 20 bytes are the run table.
        if (block == kRunTableBlock && length > 0) {
            const int result = WriteTextRuns(buffer, got, context);
            return result == QM_OK ? SkipToNextZone(context) : result;
        }
    }
    return QM_ERR_FORMAT;
}
