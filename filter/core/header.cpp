// Both header readers are one step machine: each step reads a known number
// of bytes and decides how many the next step reads.
#include "filter/core/header.h"

#include <cstring>

#include "contracts/result_codes.h"
#include "filter/core/cdr_array.h"
#include "filter/core/input.h"
#include "filter/core/output.h"

namespace {

// Bytes read by steps 0 to 26 (file offsets 0 to 341); step 27 starts at 342.
constexpr int32_t kFixedStepLengths[] = {4, 4, 22, 20, 37, 1, 12, 2, 3, 7, 36, 94, 21, 1,
                                          15, 1, 8, 3, 7, 2, 2, 3, 21, 5, 9, 1, 1};
constexpr int kFirstVariableStep = 27;
constexpr int kKindStep = 14;
constexpr int32_t kKindOffsetInStep = 14;
constexpr uint8_t kKindHeaderVersion = 6;  // only version-6 headers hold the kind
constexpr uint8_t kHighestKind = 5;
constexpr int32_t kLongestStep = 8192;
constexpr int32_t kLongestStoredString = 254;

enum class Reader { Header, Properties };

struct HeaderWalk {
    FilterContext* context;
    Reader reader;
    DocProperties* properties;  // Properties only
    WorkBuffer buffer;
    int32_t next_length = 4;
    int result = QM_OK;
};

// Reads a size-prefixed field's bytes and drops them.
[[nodiscard]] int SkipSized(HeaderWalk& walk, int32_t size) {
    if (size == 0) return QM_OK;
    if (size < 0 || size > kLongestStep) return QM_ERR_FORMAT;
    return ReadBytes(walk.context, walk.buffer.data(), size) < 1 ? QM_ERR_FORMAT : QM_OK;
}

[[nodiscard]] char* SlotOfStep(DocProperties* properties, int step) {
    switch (step) {
    case 28: return properties->title;
    case 29: return properties->category;
    case 30: return properties->comment;
    case 31: return properties->author;
    case 32: return properties->version;
    case 33: return properties->keyword;
    default: return nullptr;
    }
}

// Converted bytes, then a zero; a string that cannot be converted leaves its slot empty.
void StoreString(FilterContext* context, char* slot, const uint8_t* characters, int32_t length) {
    constexpr int32_t kSlotSize = sizeof(DocProperties::title);
    if (ConvertText(context, characters, length) != QM_OK) return;
    int32_t count = context->converted_length;
    if (count > kSlotSize - 1) count = kSlotSize - 1;
    std::memcpy(slot, context->conversion_buffer, static_cast<size_t>(count));
    slot[count] = '\0';
}

// A length byte and that many characters, stored in slot when it has 1 to 254.
[[nodiscard]] int ReadShortString(HeaderWalk& walk, char* slot) {
    uint8_t length = 0;
    if (ReadBytes(walk.context, &length, 1) < 1) return QM_ERR_FORMAT;
    if (length == 0) return QM_OK;
    if (ReadBytes(walk.context, walk.buffer.data(), length) < 1) return QM_ERR_FORMAT;
    if (slot != nullptr && length <= kLongestStoredString) StoreString(walk.context, slot, walk.buffer.data(), length);
    return QM_OK;
}

void TakeDocumentKind(HeaderWalk& walk, const uint8_t* bytes) {
    FilterContext* context = walk.context;
    // Older headers hold other data there (AppleWorks 5 writes 3 whatever the document is).
    context->document_kind = context->header_version == kKindHeaderVersion ? bytes[kKindOffsetInStep] : 0;
    if (context->document_kind > kHighestKind) walk.result = QM_ERR_FORMAT;
}

// Processes the bytes of one step and sets the length of the next.
void ProcessStep(HeaderWalk& walk, int step) {
    const uint8_t* bytes = walk.buffer.data();
    const bool properties = walk.reader == Reader::Properties;
    if (step < kFirstVariableStep) {
        if (step == 0) {
            walk.context->header_flag = 1;
            walk.context->header_version = bytes[0];
        }
        if (step == 1 && !IsTag(bytes, "BOBO")) walk.result = QM_ERR_FORMAT;
        if (step == kKindStep) TakeDocumentKind(walk, bytes);
        walk.next_length = step + 1 < kFirstVariableStep ? kFixedStepLengths[step + 1] : 2;
        return;
    }
    switch (step) {
    case 27: {  // TitleRec: 16-bit size, then that many bytes
        const int32_t size = Read16(bytes);
        walk.result = SkipSized(walk, size);
        walk.next_length = size != 0 ? 2 : 4;
        return;
    }
    case 28:  // the second title record
        if (properties)
            walk.result = Read16(bytes) != 0 ? ReadShortString(walk, SlotOfStep(walk.properties, step)) : QM_OK;
        else
            walk.result = SkipSized(walk, Read16(bytes));
        walk.next_length = 4;
        return;
    case 29: case 30: case 31: case 32: case 33:  // ClassRec, DescRec, AuthorRec, VerRec, KWRec
        if (Read32(bytes) != 0)
            walk.result = ReadShortString(walk, properties ? SlotOfStep(walk.properties, step) : nullptr);
        walk.next_length = properties && step == 33 ? 0 : 4;
        return;
    case 34: case 37: case 38: case 39:  // LenDbPath, Print Table, Table3
        walk.result = SkipSized(walk, Read32(bytes));
        walk.next_length = 4;
        return;
    case 35:
        walk.next_length = 4;
        return;
    case 36: {  // KWRec: n, then n + 32 bytes
        const int32_t size = Read32(bytes);
        walk.result = size < 0 || size > kLongestStep - 32 ? QM_ERR_FORMAT : SkipSized(walk, size + 32);
        walk.next_length = 4;
        return;
    }
    case 40: {  // the last Table3
        const int32_t size = Read32(bytes);
        walk.result = SkipSized(walk, size);
        walk.next_length = size != 0 ? 26 : 4;
        return;
    }
    case 41: walk.next_length = 2; return;
    case 42: walk.next_length = 20; return;   // TxtObjDSETs
    case 43: walk.next_length = 324; return;
    default: walk.next_length = 0; return;    // 44: TotalTable4 ends the header
    }
}

[[nodiscard]] int WalkHeader(HeaderWalk& walk) {
    if (!walk.buffer.Allocate(kWorkBufferSize)) return QM_ERR_NO_MEMORY;
    for (int step = 0;; ++step) {
        if (walk.next_length < 1) return walk.result;
        if (walk.next_length > kLongestStep) return QM_ERR_FORMAT;
        if (ReadBytes(walk.context, walk.buffer.data(), walk.next_length) < 1) return QM_ERR_FORMAT;
        ProcessStep(walk, step);
        if (walk.result != QM_OK) return walk.result;
    }
}

}  // namespace

int ReadHeader(FilterContext* context) {
    HeaderWalk walk{context, Reader::Header, nullptr, {}};
    const int result = WalkHeader(walk);
    if (result == QM_ERR_NO_MEMORY) return result;
    return context->header_flag == 1 ? QM_OK : result;
}

int ReadProperties(DocProperties* properties, FilterContext* context) {
    HeaderWalk walk{context, Reader::Properties, properties, {}};
    return WalkHeader(walk);
}
