#include "filter/core/object_zone.h"

#include "contracts/result_codes.h"
#include "filter/core/input.h"
#include "filter/core/zone_codes.h"

namespace {

enum ObjectAction : uint8_t {
    kNoAction = 0,
    kEmbeddedDocument = 1,
    kSkipOneBlock = 2,
    kPlainObject = 3,
    kObjectWithoutData = 4,
};

constexpr uint32_t kObjectListOffset = 84;
constexpr int32_t kObjectHeaderSize = 28;
constexpr int32_t kShortestEmbeddedRecord = 24;

[[nodiscard]] ObjectAction ClassifyObject(const uint8_t* object) {
    if (object[0] == 8 && object[2] == 5) return kEmbeddedDocument;
    if (object[0] == 8 && object[2] == 0) return kSkipOneBlock;
    if (object[0] == 1 && object[2] == 1) return kObjectWithoutData;
    if (object[0] == 1 && object[2] == 0) return kPlainObject;
    // Any other pair of bytes lands here, and the walk then treats the object like a plain one.
    return kNoAction;
}

// The size, count and blocks in front of the objects' own data.
[[nodiscard]] int SkipPrelude(FilterContext* context) {
    uint8_t word[4];
    if (ReadBytes(context, word, 4) < 4) return QM_ERR_FORMAT;
    const int32_t size = Read32(word);
    if (size < 1 || ReadBytes(context, word, 2) < 2) return QM_ERR_FORMAT;
    const int32_t count = Read16(word);
    // The size includes the two count bytes already read, so a size of 10 leaves 8 to skip.
    if (SkipBytes(context, size - 2) != QM_OK || count < 1) return QM_ERR_FORMAT;
    for (int32_t block = 0; block < 2 * count; ++block) {
        if (SkipBlock(context) != QM_OK) break;
    }
    return QM_OK;
}

// What a failed embedded extraction does to the document.
[[nodiscard]] int SettleEmbeddedFailure(FilterContext* context, int failure, bool* zone_ends) {
    if (HasOptionFlags(context, QM_FLAG_TOLERATE_EMBEDDED)) {
        if (SharesOutputBudget(context)) {
            // The embedded document wrote into the same output, so the byte count is taken over
            // from the report before it is compared with the limit.
            context->bytes_written = context->own_report->output_byte_count;
            if (context->bytes_written > context->options->output_limit || failure == QM_ERR_LENGTH_OVER) {
                context->limit_marker = LimitReached;
                *zone_ends = true;
            }
        }
        return QM_OK;
    }
    if (SharesOutputBudget(context) && failure == QM_ERR_LENGTH_OVER) return QM_ERR_LENGTH_OVER;
    return QM_ERR_OLE_NOT_SUPPORTED;
}

[[nodiscard]] int ReadEmbeddedRecord(FilterContext* context, WorkBuffer& buffer, bool* zone_ends) {
    uint8_t header[kObjectHeaderSize];
    if (ReadBytes(context, header, kObjectHeaderSize) < kObjectHeaderSize) return QM_ERR_FORMAT;
    const int32_t record_length = Read32(header);
    if (record_length < kShortestEmbeddedRecord) return QM_ERR_FORMAT;
    if (context->limit_marker != 0) return QM_OK;
    if (HasOptionFlags(context, QM_FLAG_REFUSE_EMBEDDED)) return QM_ERR_STOPPED_BY_OLE;
    const int32_t document_length = record_length - kShortestEmbeddedRecord;
    if (!HasOptionFlags(context, QM_FLAG_EXTRACT_EMBEDDED)) return SkipBytes(context, document_length);
    const EmbeddedResult extracted = ExtractEmbedded(buffer, document_length, context);
    if (extracted.code == QM_OK || !extracted.of_embedded) return extracted.code;
    return SettleEmbeddedFailure(context, extracted.code, zone_ends);
}

}  // namespace

ZoneResult ReadObjectZone(FilterContext* context, const ZoneEntry& entry) {
    const uint32_t object_count = Read16(entry.bytes + kEntryObjectCountOffset);
    const uint32_t object_size = Read16(entry.bytes + kEntryObjectSizeOffset);
    WorkBuffer buffer;
    CdrArray<ObjectAction> actions;
    if (!buffer.Allocate(kWorkBufferSize) || !actions.Allocate(object_count + 1)) return QM_ERR_NO_MEMORY;
    bool any_embedded = false;
    for (uint32_t k = 0; k < object_count; ++k) {
        const uint64_t object_offset = kObjectListOffset + uint64_t{k} * object_size;
        if (object_offset + 3 > static_cast<uint64_t>(entry.length)) return QM_ERR_FORMAT;
        actions[k] = ClassifyObject(entry.bytes + object_offset);
        any_embedded = any_embedded || actions[k] == kEmbeddedDocument;
    }
    if (!any_embedded) return QM_OK;
    if (const int result = SkipPrelude(context); result != QM_OK) return result;

    for (uint32_t k = 0; k < object_count; ++k) {
        uint8_t word[4];
        if (ReadBytes(context, word, 4) < 4) return QM_ERR_FORMAT;
        if (IsTag(word, "DSET")) {
            if (++context->dset_counter > context->zone_count) return QM_ERR_FORMAT;
            return ZoneEnd::NextZone;
        }
        if (SkipBytes(context, Read32(word)) != QM_OK) return QM_ERR_FORMAT;
        while (k + 1 < object_count && actions[k] != kEmbeddedDocument && actions[k] != kSkipOneBlock &&
               actions[k] != kObjectWithoutData)
            ++k;
        int result = QM_OK;
        bool zone_ends = false;
        if (actions[k] == kSkipOneBlock) result = SkipBlock(context);
        if (actions[k] == kEmbeddedDocument) result = ReadEmbeddedRecord(context, buffer, &zone_ends);
        if (result != QM_OK || zone_ends) return result;
    }
    return QM_OK;
}
