#include "dispatcher/file_kind.h"

namespace drovix {

namespace {

// Where each format version keeps its document-kind byte. The header grows
// from version to version, so the byte moves; the values mean the same.
struct KindByte {
    uint8_t version;
    size_t offset;
};
constexpr KindByte kKindBytes[] = {{6, 278}, {5, 268}, {4, 256}};

// Indexed by the kind byte: drawing, word processing, spreadsheet, database,
// painting, presentation.
constexpr const char* kKindNames[] = {"Apple Works DR", "Apple Works WP", "Apple Works SS",
                                      "Apple Works DB", "Apple Works PT", "Apple Works PR"};
constexpr size_t kKindCount = sizeof(kKindNames) / sizeof(kKindNames[0]);

constexpr const char* kUnknownKindName = "Apple Works 6";

}  // namespace

const char* KindNameOf(const Bytes& start) {
    if (start.empty()) return kUnknownKindName;
    for (const KindByte& kind_byte : kKindBytes) {
        if (start[0] != kind_byte.version || kind_byte.offset >= start.size()) continue;
        const uint8_t kind = start[kind_byte.offset];
        return kind < kKindCount ? kKindNames[kind] : kUnknownKindName;
    }
    return kUnknownKindName;
}

}  // namespace drovix
