#include "dispatcher/text_sample.h"

#include <algorithm>
#include <cstring>

namespace drovix {

namespace {

constexpr uint8_t kTextZoneType = 1;
constexpr size_t kZoneTypeOffset = 12;     // in the directory entry
constexpr size_t kMinimumEntryLength = 16;
constexpr int kRunTableBlock = 4;          // the zone's blocks before it are not text
constexpr size_t kRunTableEntryBytes = 10;
constexpr size_t kRunLengthOffset = 4;     // in a run table entry

// Reads big-endian words of the prefix without ever going past its end.
class Reader {
public:
    explicit Reader(const Bytes& bytes) : bytes_(bytes) {}

    [[nodiscard]] bool Has(size_t at, size_t count) const {
        return at <= bytes_.size() && count <= bytes_.size() - at;
    }
    [[nodiscard]] uint32_t Word32(size_t at) const {
        return static_cast<uint32_t>(bytes_[at]) << 24 | static_cast<uint32_t>(bytes_[at + 1]) << 16 |
               static_cast<uint32_t>(bytes_[at + 2]) << 8 | bytes_[at + 3];
    }
    [[nodiscard]] uint16_t Word16(size_t at) const {
        return static_cast<uint16_t>(bytes_[at] << 8 | bytes_[at + 1]);
    }
    [[nodiscard]] const uint8_t* At(size_t at) const { return bytes_.data() + at; }

private:
    const Bytes& bytes_;
};

// The text zone whose "DSET" tag stands at tag: its runs are appended to
// sample. Returns where reading stopped.
size_t SampleTextZone(const Reader& reader, size_t tag, size_t max_text, Bytes& sample) {
    size_t at = tag + 4;
    if (!reader.Has(at, 4)) return at;
    const uint32_t entry_length = reader.Word32(at);
    at += 4;
    if (entry_length < kMinimumEntryLength || !reader.Has(at, entry_length)) return at;
    if (reader.At(at)[kZoneTypeOffset] != kTextZoneType) return at;
    at += entry_length;

    uint32_t block_length = 0;
    for (int block = 1; block <= kRunTableBlock; ++block) {
        if (!reader.Has(at, 4)) return at;
        block_length = reader.Word32(at);
        if (!reader.Has(at + 4, block_length)) return at;
        if (block < kRunTableBlock) at += 4 + block_length;
    }
    const size_t run_table = at + 4;
    const size_t run_count = block_length / kRunTableEntryBytes;
    at = run_table + block_length;

    for (size_t run = 0; run < run_count && sample.size() < max_text; ++run) {
        const uint16_t run_length = reader.Word16(run_table + run * kRunTableEntryBytes + kRunLengthOffset);
        if (!reader.Has(at, 4) || reader.Word32(at) != run_length || !reader.Has(at + 4, run_length)) return at;
        const size_t taken = std::min<size_t>(run_length, max_text - sample.size());
        sample.insert(sample.end(), reader.At(at + 4), reader.At(at + 4 + taken));
        at += 4 + run_length;
    }
    return at;
}

}  // namespace

Bytes SampleText(const Bytes& start, size_t max_text) {
    const Reader reader(start);
    Bytes sample;
    size_t at = 0;
    while (sample.size() < max_text && reader.Has(at, 4)) {
        if (std::memcmp(reader.At(at), "DSET", 4) != 0) {
            ++at;
            continue;
        }
        at = std::max(at + 1, SampleTextZone(reader, at, max_text, sample));
    }
    return sample;
}

}  // namespace drovix
