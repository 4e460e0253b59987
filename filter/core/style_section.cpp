#include "filter/core/style_section.h"

#include "contracts/result_codes.h"
#include "filter/core/cdr_array.h"
#include "filter/core/input.h"
#include "filter/core/zone_reader.h"

namespace {

constexpr int32_t kLongestLeadingBlock = 8191;
constexpr int kMostTaggedBlocks = 256;
constexpr uint32_t kTagOffset = 12;

// A leading block's bytes are read only when its length is 1 to 8191.
void ReadLeadingData(FilterContext* context, WorkBuffer& buffer, int32_t length, bool* failed) {
    if (length >= 1 && length <= kLongestLeadingBlock && ReadBytes(context, buffer.data(), length) < 1) *failed = true;
}

// A length word and its block; gives the length, -1 when the word could not be read.
[[nodiscard]] int32_t ReadLeadingBlock(FilterContext* context, WorkBuffer& buffer, bool* failed) {
    uint8_t word[4];
    if (ReadBytes(context, word, 4) < 4) {
        *failed = true;
        return -1;
    }
    const int32_t length = Read32(word);
    ReadLeadingData(context, buffer, length, failed);
    return length;
}

[[nodiscard]] bool LastFourAre(const WorkBuffer& buffer, int32_t length, const char* tag) {
    // Longer blocks were not read into the buffer, so its bytes would belong to something else. A
    // block of 20 bytes is tested at bytes 16 to 19.
    return length >= 4 && length <= kLongestLeadingBlock && IsTag(buffer.data() + length - 4, tag);
}

// Everything before the first tagged block. A failed read there does not
// stop the reading at once, a missing "HDNI" does; 0 or 3000.
[[nodiscard]] int ReadSectionPrelude(FilterContext* context, WorkBuffer& buffer) {
    bool failed = false;
    (void)ReadLeadingBlock(context, buffer, &failed);
    uint8_t word[4];
    if (ReadBytes(context, word, 4) < 4 || !IsTag(word, "HDNI")) return QM_ERR_FORMAT;
    if (ReadLeadingBlock(context, buffer, &failed) <= 0) failed = true;
    if (ReadBytes(context, word, 4) < 4) {
        failed = true;
    } else if (!IsTag(word, "STYL")) {
        // Up to two blocks, the last one ending with the tag.
        const int32_t length = Read32(word);
        ReadLeadingData(context, buffer, length, &failed);
        if (!LastFourAre(buffer, length, "STYL")) (void)ReadLeadingBlock(context, buffer, &failed);
    }
    if (SkipBytes(context, 8) != QM_OK) failed = true;
    return failed ? QM_ERR_FORMAT : QM_OK;
}

// The first tagged block goes to every reader that keeps a style map.
[[nodiscard]] int HandOutStyleMap(FilterContext* context, const WorkBuffer& buffer, int32_t length) {
    return ForEachReaderState(context, [&](const ZoneReader& reader) {
        return reader.read_style_map != nullptr ? reader.read_style_map(context, buffer.data(), length) : QM_OK;
    });
}

// The reader that takes a later block of this tag, or null.
[[nodiscard]] const ZoneReader* ReaderOfStyleBlock(const FilterContext* context, const WorkBuffer& buffer,
                                                   int32_t length) {
    const ZoneReader* taker = nullptr;
    (void)ForEachReaderState(context, [&](const ZoneReader& reader) {
        if (reader.read_style_block != nullptr && length >= static_cast<int32_t>(kTagOffset + 4) &&
            IsTag(buffer.data() + kTagOffset, reader.style_block_tag) && taker == nullptr)
            taker = &reader;
        return QM_OK;
    });
    return taker;
}

[[nodiscard]] int ReadTaggedBlocks(FilterContext* context, WorkBuffer& buffer) {
    for (int block = 0;; ++block) {
        uint8_t word[4];
        if (block > kMostTaggedBlocks || ReadBytes(context, word, 4) < 4) return QM_ERR_FORMAT;
        const int32_t length = Read32(word);
        if (length <= 0) return QM_ERR_FORMAT;
        const int32_t got = ReadGrowing(context, buffer, 0, length);
        if (got < 0) return QM_ERR_NO_MEMORY;
        if (got < length) return QM_ERR_FORMAT;
        const auto tagged = [&](const char* tag) {
            return length >= static_cast<int32_t>(kTagOffset + 4) && IsTag(buffer.data() + kTagOffset, tag);
        };
        if (block == 0) {
            if (!tagged("STYL")) return QM_ERR_FORMAT;
            if (const int result = HandOutStyleMap(context, buffer, length); result != QM_OK) return result;
            continue;
        }
        const bool has_cells = context->document_kind == kKindSpreadsheet || context->document_kind == kKindDatabase;
        if (const ZoneReader* reader = ReaderOfStyleBlock(context, buffer, length); has_cells && reader != nullptr)
            return reader->read_style_block(context, buffer.data(), length);
        if (tagged("NAME")) return QM_OK;
    }
}

}  // namespace

int ReadStyleSection(FilterContext* context) {
    WorkBuffer buffer;
    // Prelude blocks are read into this buffer without growing it, so kWorkBufferSize must not
    // fall below kLongestLeadingBlock.
    if (!buffer.Allocate(kWorkBufferSize)) return QM_ERR_NO_MEMORY;
    if (const int result = ReadSectionPrelude(context, buffer); result != QM_OK) return result;
    return ReadTaggedBlocks(context, buffer);
}
