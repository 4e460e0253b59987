#include "dispatcher/text_sample.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "contracts/result_codes.h"

namespace drovix {

namespace {

constexpr uint8_t kTextZoneType = 1;
constexpr size_t kZoneTypeOffset = 12;  // in the directory entry
constexpr size_t kMinimumEntryLength = 16;
constexpr int kRunTableBlock = 4;  // the zone's blocks before it are not text
constexpr size_t kRunTableEntryBytes = 10;
constexpr size_t kRunLengthOffset = 4;  // in a run table entry
constexpr size_t kSignatureEnd = 8;
constexpr size_t kRunLengthBatch = 1024;  // run lengths taken from the table at a time

[[nodiscard]] uint32_t Word32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}
[[nodiscard]] uint16_t Word16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }

// The sampler reads through one of the two sources below. Has tells whether
// the document holds count bytes from at; View gives them, or null when they
// are not there; Held tells how many bytes from at the last view of at made
// available.

// A start of the document already in memory.
class MemoryBytes {
public:
    explicit MemoryBytes(const Bytes& bytes) : bytes_(bytes) {}

    [[nodiscard]] bool Has(size_t at, size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
    [[nodiscard]] const uint8_t* View(size_t at, size_t count) const {
        return Has(at, count) ? bytes_.data() + at : nullptr;
    }
    [[nodiscard]] size_t Held(size_t at) const { return bytes_.size() - at; }

private:
    const Bytes& bytes_;
};

// The first kSampleBytes of an open file. Its size is learnt only as far as
// the sampler asks, from the reads and from seeks relative to its end.
class SampledFile {
public:
    explicit SampledFile(DocumentFile& file) : file_(file) {}

    // Whether the file holds at least end bytes within the sample's reach.
    [[nodiscard]] bool Holds(size_t end) {
        if (end <= known_held_) return true;
        if (end >= known_short_) return false;
        if (file_.Holds(end)) {
            known_held_ = end;
            return true;
        }
        known_short_ = end;
        return false;
    }
    // Up to count bytes from at into bytes; how many arrived.
    [[nodiscard]] size_t Read(size_t at, uint8_t* bytes, size_t count) {
        if (count == 0) return 0;
        const size_t arrived = file_.ReadAt(at, bytes, count);
        if (arrived == count) {
            known_held_ = std::max(known_held_, at + arrived);
        } else {
            known_short_ = std::min(known_short_, at + arrived + 1);
        }
        return arrived;
    }

private:
    DocumentFile& file_;
    size_t known_held_ = 0;                  // the file holds at least this many bytes
    size_t known_short_ = kSampleBytes + 1;  // ends at or beyond this are out of reach
};

// A window of a fixed size over a sampled file, so a large document costs no
// more memory than a small one. A view is never longer than the window. A
// window asks for 64 KiB at a time, which Caldrun reads straight into it
// instead of through its own buffer.
class FileWindow {
public:
    explicit FileWindow(SampledFile& file)
        : file_(file), bytes_(std::make_unique_for_overwrite<uint8_t[]>(kWindowBytes)) {}

    [[nodiscard]] bool Has(size_t at, size_t count) { return count <= InReach(at) && file_.Holds(at + count); }
    [[nodiscard]] const uint8_t* View(size_t at, size_t count) {
        if (at < first_ || at + count > first_ + held_) {
            // A window that came short holds the file's end: reading from
            // within it again (the sampler's look at the last bytes of a
            // small document) would only bring the same bytes.
            if (at_end_ && at >= first_) return nullptr;
            first_ = at;
            const size_t asked = std::min(kWindowBytes, InReach(at));
            held_ = file_.Read(at, bytes_.get(), asked);
            at_end_ = held_ < asked;
        }
        return at + count <= first_ + held_ ? bytes_.get() + (at - first_) : nullptr;
    }
    [[nodiscard]] size_t Held(size_t at) const { return first_ + held_ - at; }

private:
    static constexpr size_t kWindowBytes = 64 * 1024;  // holds the longest run (65535 bytes)

    // How many bytes from at the sample may reach.
    [[nodiscard]] static size_t InReach(size_t at) { return kSampleBytes - std::min(at, kSampleBytes); }

    SampledFile& file_;
    std::unique_ptr<uint8_t[]> bytes_;
    size_t first_ = 0;
    size_t held_ = 0;
    bool at_end_ = false;  // the window reaches the end of the file
};

// What the sample has taken so far and where its pieces go.
struct SampleSink {
    const TakeText& take;
    size_t max_text;
    size_t taken = 0;
};

// The text zone whose "DSET" tag stands at tag: its runs go to sink. The
// runs follow the run table, maybe further than one window reaches, so their
// lengths are taken from the table a batch at a time before the runs are
// read. Returns where reading stopped.
template <typename Source>
size_t SampleTextZone(Source& data, size_t tag, SampleSink& sink) {
    size_t at = tag + 4;
    const uint8_t* word = data.View(at, 4);
    if (word == nullptr) return at;
    const uint32_t entry_length = Word32(word);
    at += 4;
    if (entry_length < kMinimumEntryLength || !data.Has(at, entry_length)) return at;
    const uint8_t* entry = data.View(at, kZoneTypeOffset + 1);
    if (entry == nullptr || entry[kZoneTypeOffset] != kTextZoneType) return at;
    at += entry_length;

    uint32_t block_length = 0;
    for (int block = 1; block <= kRunTableBlock; ++block) {
        word = data.View(at, 4);
        if (word == nullptr) return at;
        block_length = Word32(word);
        if (!data.Has(at + 4, block_length)) return at;
        if (block < kRunTableBlock) at += 4 + block_length;
    }
    const size_t run_table = at + 4;
    const size_t run_count = block_length / kRunTableEntryBytes;
    at = run_table + block_length;

    std::array<uint16_t, kRunLengthBatch> lengths;
    for (size_t run = 0; run < run_count && sink.taken < sink.max_text;) {
        size_t batch = 0;
        bool table_whole = true;
        for (; batch < lengths.size() && run + batch < run_count; ++batch) {
            const uint8_t* run_entry = data.View(run_table + (run + batch) * kRunTableEntryBytes + kRunLengthOffset, 2);
            if (run_entry == nullptr) {
                table_whole = false;
                break;
            }
            lengths[batch] = Word16(run_entry);
        }
        for (size_t i = 0; i < batch && sink.taken < sink.max_text; ++i, ++run) {
            const uint16_t run_length = lengths[i];
            word = data.View(at, 4);
            if (word == nullptr || Word32(word) != run_length || !data.Has(at + 4, run_length)) return at;
            const size_t taken = std::min<size_t>(run_length, sink.max_text - sink.taken);
            const uint8_t* text = data.View(at + 4, taken);
            if (text == nullptr) return at;
            sink.take(text, taken);
            sink.taken += taken;
            at += 4 + run_length;
        }
        if (!table_whole) return at;
    }
    return at;
}

template <typename Source>
void SampleFrom(Source& data, const TakeText& take, size_t max_text) {
    constexpr std::string_view kTag = "DSET";
    SampleSink sink{take, max_text};
    size_t at = 0;
    while (sink.taken < max_text) {
        const uint8_t* held = data.View(at, kTag.size());
        if (held == nullptr) break;
        const std::string_view bytes(reinterpret_cast<const char*>(held), data.Held(at));
        const size_t found = bytes.find(kTag);
        if (found == std::string_view::npos) {
            at += bytes.size() - (kTag.size() - 1);  // a tag may begin in the last three bytes
            continue;
        }
        at += found;
        at = std::max(at + 1, SampleTextZone(data, at, sink));
    }
}

}  // namespace

Bytes SampleText(const Bytes& start, size_t max_text) {
    MemoryBytes bytes(start);
    Bytes sample;
    const auto append = [&sample](const uint8_t* text, size_t count) {
        sample.insert(sample.end(), text, text + count);
    };
    SampleFrom(bytes, append, max_text);
    return sample;
}

int32_t SampleDocumentText(const char* path, const TakeText& take, size_t max_text) {
    DocumentFile file;
    if (const int32_t result = file.Open(path); result != QM_OK) return result;
    SampledFile sampled(file);
    FileWindow data(sampled);
    const uint8_t* header = data.View(0, kSignatureEnd);
    if (header == nullptr || !HasSignature(header, kSignatureEnd)) return QM_ERR_CANT_DETECT_FILE;
    SampleFrom(data, take, max_text);
    return QM_OK;
}

}  // namespace drovix
