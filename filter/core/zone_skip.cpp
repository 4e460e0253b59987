/*
 * Reads past zone data to the closing tag, in three layouts built from four-byte words. Each word
 * is tested as a tag before it is taken as a length or distance, and the tag found is the result,
 * already consumed from the input.
 */
#include "filter/core/zone_skip.h"

#include "contracts/result_codes.h"
#include "filter/core/cdr_array.h"
#include "filter/core/input.h"
#include "filter/core/zone_tags.h"

namespace {

constexpr int kMostSkipRounds = 256;

}  // namespace

ZoneResult SkipToNextZone(FilterContext* context) {
    uint8_t word[4];
    for (;;) {
        if (ReadBytes(context, word, 4) < 4) return QM_ERR_FORMAT;
        if (const ZoneEnd tag = ZoneTagAt(context, word); tag != ZoneEnd::None) return tag;
        // PGOB and QTIM are followed by one more word, which is dropped; after JPEG or PICT the
        // next word is read as usual.
        if (IsTag(word, "PGOB") || IsTag(word, "QTIM")) {
            if (ReadBytes(context, word, 4) < 4) return QM_ERR_FORMAT;
        } else if (!IsTag(word, "JPEG") && !IsTag(word, "PICT")) {
            if (SkipBytes(context, Read32(word)) != QM_OK) return QM_ERR_FORMAT;
        }
    }
}

ZoneResult SkipZoneFormA(FilterContext* context, const ZoneEntry&) {
    uint8_t word[4];
    // A distance can be negative and lead back to words already read; the round limit ends such a
    // loop.
    for (int round = 0; round < kMostSkipRounds; ++round) {
        if (ReadBytes(context, word, 4) < 4) return QM_ERR_FORMAT;
        if (const ZoneEnd tag = ZoneTagAt(context, word); tag != ZoneEnd::None) return tag;
        const int32_t distance = Read32(word);
        // Distances count from the end of the word: 12 read at offset 100 leads to 116, and 0
        // leads to 108.
        if (CdrSeek(context->input_file, distance != 0 ? distance : 4, CDR_SEEK_CURRENT) != 0) return QM_ERR_FORMAT;
    }
    return QM_ERR_FORMAT;
}

ZoneResult SkipZoneFormB(FilterContext* context, const ZoneEntry&) {
    WorkBuffer buffer;
    if (!buffer.Allocate(kWorkBufferSize)) return QM_ERR_NO_MEMORY;
    uint8_t word[4];
    for (int record = 0; record < kMostSkipRounds; ++record) {
        if (ReadBytes(context, word, 4) < 4) return QM_ERR_FORMAT;
        if (const ZoneEnd tag = ZoneTagAt(context, word); tag != ZoneEnd::None) return tag;
        // A zero word is a whole record by itself.
        if (Read32(word) == 0) continue;
        if (SkipBytes(context, 8) != QM_OK || ReadBytes(context, word, 4) < 4) return QM_ERR_FORMAT;
        if (const ZoneEnd tag = ZoneTagAt(context, word); tag != ZoneEnd::None) return tag;
        const int32_t length = Read32(word);
        if (length > 0) {
            const int32_t got = ReadGrowing(context, buffer, 0, length);
            if (got < 0) return QM_ERR_NO_MEMORY;
            if (got == 0) return QM_ERR_FORMAT;
        }
    }
    return QM_ERR_FORMAT;
}
