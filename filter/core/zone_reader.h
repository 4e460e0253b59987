// What every zone reader is. The zone walk reads a zone's directory entry
// and hands it, with the context, to the reader for the zone's type; the
// reader reads the zone's data from just after the entry up to and including
// the tag that ends it. Readers that gather across zones (the cell readers)
// keep what they gather in a state of their own, which lives in the
// extraction's context, and give the functions that the walk, the style
// section and the end of the extraction call on it. The core names no reader:
// the list of them is assembled outside it (filter/zone_readers.cpp).
#ifndef QM_FILTER_CORE_ZONE_READER_H
#define QM_FILTER_CORE_ZONE_READER_H

#include <cstdint>
#include <span>

#include "contracts/result_codes.h"
#include "filter/core/context.h"

// A zone's directory entry: the bytes after its length word.
struct ZoneEntry {
    const uint8_t* bytes;
    int32_t length;  // at least 16
};

// Offsets within a directory entry.
inline constexpr uint32_t kEntryObjectCountOffset = 0;
inline constexpr uint32_t kEntryObjectSizeOffset = 6;
inline constexpr uint32_t kEntrySubtypeOffset = 10;
inline constexpr uint32_t kEntryTypeOffset = 12;
inline constexpr uint32_t kEntryZoneNumberOffset = 14;
inline constexpr int32_t kShortestEntry = 16;

// The tag a reader stopped at.
enum class ZoneEnd : uint8_t {
    None,      // no tag: the reader stopped inside the zone
    NextZone,  // the next zone's "DSET" tag
    ZonesEnd,  // the tag that ends the zone list
};

// What a zone reader gives the walk: the tag it stopped at, or a result code
// (0 when it stopped inside the zone and the walk passes over the rest).
class [[nodiscard]] ZoneResult {
public:
    constexpr ZoneResult(int code) : code_(code) {}   // NOLINT: a result code is a zone result
    constexpr ZoneResult(ZoneEnd end) : end_(end) {}  // NOLINT: so is a tag
    [[nodiscard]] constexpr ZoneEnd end() const { return end_; }
    [[nodiscard]] constexpr int code() const { return code_; }
    // Neither a tag nor an error: the reader goes on reading the zone.
    [[nodiscard]] constexpr bool InsideZone() const { return end_ == ZoneEnd::None && code_ == QM_OK; }
    friend constexpr bool operator==(const ZoneResult&, const ZoneResult&) = default;

private:
    ZoneEnd end_ = ZoneEnd::None;
    int code_ = QM_OK;
};

// A reader's state slot in the context: readers that share what they gather
// (the spreadsheet and database readers fill one set of cell tables) name the
// same slot and give the same functions, which run once per slot.
inline constexpr uint8_t kNoReaderState = 0xFF;

struct ZoneReader {
    uint8_t zone_type;
    ZoneResult (*read)(FilterContext* context, const ZoneEntry& entry);

    // The rest stays as it is for a reader that gathers nothing.
    uint8_t state_slot = kNoReaderState;
    // Makes the state with the context: 0 or 12.
    int (*create)(void** state) = nullptr;
    // Frees the state; null is allowed.
    void (*release)(void* state) = nullptr;
    // A zone ended with an error: gives the error, or what the reader made
    // of it (0 lets the walk go on after the zone).
    int (*on_broken_zone)(FilterContext* context, int error) = nullptr;
    // The style section's first block ("STYL"): 0 or an error, which ends the section.
    int (*read_style_map)(FilterContext* context, const uint8_t* block, int32_t length) = nullptr;
    // A later block of the style section whose tag is style_block_tag, in a
    // document whose kind has cells; its result ends the section.
    const char* style_block_tag = nullptr;
    int (*read_style_block)(FilterContext* context, const uint8_t* block, int32_t length) = nullptr;
    // True once the reader gathered something to write.
    bool (*gathered_any)(const FilterContext* context) = nullptr;
    // After the style section, which was read (or, style_section_read false,
    // could not be): writes what was gathered. 0 or an error.
    int (*finish)(FilterContext* context, bool style_section_read) = nullptr;
};

using ZoneReaderList = std::span<const ZoneReader>;

// True for the one entry of a state slot whose functions run for it.
[[nodiscard]] bool RunsForItsState(const ZoneReaderList& readers, size_t index);

// Runs act(reader) with the entry that serves each state slot in use, in list
// order, until one gives a result other than 0, which it gives back.
template <typename Act>
[[nodiscard]] int ForEachReaderState(const FilterContext* context, Act act) {
    const ZoneReaderList readers(context->zone_readers, context->zone_reader_count);
    for (size_t k = 0; k < readers.size(); ++k) {
        if (!RunsForItsState(readers, k)) continue;
        if (const int result = act(readers[k]); result != QM_OK) return result;
    }
    return QM_OK;
}

#endif
