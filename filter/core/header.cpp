// Both header readers are one step machine: each step reads a known number
// of bytes and decides how many the next step reads.
#include "filter/core/header.h"

#include <cstring>

#include "contracts/result_codes.h"
#include "filter/core/cdr_array.h"
#include "filter/core/input.h"
#include "filter/core/output.h"

namespace {

// The steps of the header walk; each reads one field (or a size and what it announces).
enum HeaderStep : int {
    kStepVersion = 0,
    kStepSignature = 1,
    kStepKind = 14,  // its last byte, file offset 278
    kStepLastFixed = 26,
    kStepTitleRecord = 27,        // TitleRec: 16-bit size n, then n bytes
    kStepSecondTitle = 28,        // the title word and its record
    kStepClassRecord = 29,        // ClassRec, DescRec, AuthorRec, VerRec, KWRec:
    kStepDescriptionRecord = 30,  // a 32-bit word, then a short string when it is not 0
    kStepAuthorRecord = 31,
    kStepVersionRecord = 32,
    kStepKeywordRecord = 33,
    kStepDatabasePath = 34,  // LenDbPath: 32-bit n, then n bytes
    kStepUnnamedWord = 35,
    kStepKeywordTable = 36,  // the second KWRec: 32-bit n, then n + 32 bytes when n is not 0
    kStepPrintTable = 37,    // Print Table and the three Table3: 32-bit n, then n bytes
    kStepFirstTable3 = 38,
    kStepSecondTable3 = 39,
    kStepLastTable3 = 40,
    kStepAfterTables = 41,      // 26 bytes after a filled last Table3, else 4
    kStepTextObjectDsets = 42,  // TxtObjDSETs
    kStepBeforeTotals = 43,
    kStepTotalTable4 = 44,  // the last step
};

// Bytes read by steps 0 to 26, the fields of fixed size (file offsets 0 to
// 341), by the names the program gives them; a gap is a field without one.
// The filter uses only the version, the signature and the kind; the other
// fields are read past, each as one step.
constexpr int32_t kVersionLength = 4;
constexpr int32_t kSignatureLength = 4;
constexpr int32_t kGapAfterSignature = 22;
constexpr int32_t kPageSetLength = 20;
constexpr int32_t kGapAfterPageSet = 37;
constexpr int32_t kDispMPageLength = 1;
constexpr int32_t kGapAfterDispMPage = 12;
constexpr int32_t kStartPnLength = 2;
constexpr int32_t kGapAfterStartPn = 3;
constexpr int32_t kRlUnitLength = 7;
constexpr int32_t kGapAfterRlUnit = 36;
constexpr int32_t kRep20Length = 94;
constexpr int32_t kGapAfterRep20 = 21;
constexpr int32_t kAutoSplChkLength = 1;
constexpr int32_t kKindStepLength = 15;  // a gap whose last byte is the kind
constexpr int32_t kGrphModeLength = 1;
constexpr int32_t kGapAfterGrphMode = 8;
constexpr int32_t kDateTypeLength = 3;
constexpr int32_t kGapAfterDateType = 7;
constexpr int32_t kCtrlCodeLength = 2;
constexpr int32_t kGapAfterCtrlCode = 2;
constexpr int32_t kWordWrapLength = 3;
constexpr int32_t kGapAfterWordWrap = 21;
constexpr int32_t kFmPosLength = 5;
constexpr int32_t kGapAfterFmPos = 9;
constexpr int32_t kHvLength = 1;
constexpr int32_t kGapAfterHv = 1;
constexpr int32_t kFixedStepLengths[kStepLastFixed + 1] = {
    kVersionLength,     kSignatureLength,  kGapAfterSignature, kPageSetLength,  kGapAfterPageSet,  kDispMPageLength,
    kGapAfterDispMPage, kStartPnLength,    kGapAfterStartPn,   kRlUnitLength,   kGapAfterRlUnit,   kRep20Length,
    kGapAfterRep20,     kAutoSplChkLength, kKindStepLength,    kGrphModeLength, kGapAfterGrphMode, kDateTypeLength,
    kGapAfterDateType,  kCtrlCodeLength,   kGapAfterCtrlCode,  kWordWrapLength, kGapAfterWordWrap, kFmPosLength,
    kGapAfterFmPos,     kHvLength,         kGapAfterHv};
constexpr int32_t kKindOffsetInStep = kKindStepLength - 1;

// File offset at which a fixed step starts.
constexpr int32_t OffsetOfStep(int step) {
    int32_t offset = 0;
    for (int earlier = 0; earlier < step; ++earlier) offset += kFixedStepLengths[earlier];
    return offset;
}
static_assert(OffsetOfStep(kStepKind) + kKindOffsetInStep == 278, "the document kind stands at file offset 278");
static_assert(OffsetOfStep(kStepLastFixed + 1) == 342, "the title record starts at file offset 342");

// Lengths of the steps after the fixed fields, set by the step before.
constexpr int32_t kShortWordLength = 2;           // a 16-bit size or word
constexpr int32_t kLongWordLength = 4;            // a 32-bit size or word
constexpr int32_t kAfterFilledTable3Length = 26;  // after a last Table3 that is not empty
constexpr int32_t kBeforeTotalsLength = 20;
constexpr int32_t kTotalTable4Length = 324;
constexpr uint8_t kCurrentHeaderVersion = 6;  // only version-6 headers are laid out as the steps read them
constexpr uint8_t kHighestKind = 5;
constexpr int32_t kLongestStep = 8192;
constexpr int32_t kKeywordTableExtra = 32;
constexpr int32_t kLongestStoredString = 254;

enum class Reader { Header, Properties };

struct HeaderWalk {
    FilterContext* context;
    Reader reader;
    DocProperties* properties;  // Properties only
    WorkBuffer buffer;
    int32_t next_length = kVersionLength;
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
        case kStepSecondTitle: return properties->title;
        case kStepClassRecord: return properties->category;
        case kStepDescriptionRecord: return properties->comment;
        case kStepAuthorRecord: return properties->author;
        case kStepVersionRecord: return properties->version;
        case kStepKeywordRecord: return properties->keyword;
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
    context->document_kind = context->header_version == kCurrentHeaderVersion ? bytes[kKindOffsetInStep] : 0;
    if (context->document_kind > kHighestKind) walk.result = QM_ERR_FORMAT;
}

// Versions 4 and 5 lay their header out differently after the fixed fields,
// and none of their documents seen holds a summary string there: the
// properties of such a header are empty.
[[nodiscard]] bool PropertiesEndAfterFixedFields(const HeaderWalk& walk) {
    const uint8_t version = walk.context->header_version;
    return walk.reader == Reader::Properties && (version == 4 || version == 5);
}

void ProcessFixedStep(HeaderWalk& walk, int step) {
    const uint8_t* bytes = walk.buffer.data();
    if (step == kStepVersion) {
        walk.context->header_flag = 1;
        walk.context->header_version = bytes[0];
    }
    if (step == kStepSignature && !IsTag(bytes, "BOBO")) walk.result = QM_ERR_FORMAT;
    if (step == kStepKind) TakeDocumentKind(walk, bytes);
    if (step < kStepLastFixed) walk.next_length = kFixedStepLengths[step + 1];
    else walk.next_length = PropertiesEndAfterFixedFields(walk) ? 0 : kShortWordLength;
}

// Processes the bytes of one step and sets the length of the next.
void ProcessStep(HeaderWalk& walk, int step) {
    if (step <= kStepLastFixed) {
        ProcessFixedStep(walk, step);
        return;
    }
    const uint8_t* bytes = walk.buffer.data();
    const bool properties = walk.reader == Reader::Properties;
    switch (step) {
        case kStepTitleRecord: {
            const int32_t size = Read16(bytes);
            walk.result = SkipSized(walk, size);
            walk.next_length = size != 0 ? kShortWordLength : kLongWordLength;
            return;
        }
        case kStepSecondTitle:
            if (properties)
                walk.result = Read16(bytes) != 0 ? ReadShortString(walk, SlotOfStep(walk.properties, step)) : QM_OK;
            else walk.result = SkipSized(walk, Read16(bytes));
            walk.next_length = kLongWordLength;
            return;
        case kStepClassRecord:
        case kStepDescriptionRecord:
        case kStepAuthorRecord:
        case kStepVersionRecord:
        case kStepKeywordRecord:
            if (Read32(bytes) != 0)
                walk.result = ReadShortString(walk, properties ? SlotOfStep(walk.properties, step) : nullptr);
            walk.next_length = properties && step == kStepKeywordRecord ? 0 : kLongWordLength;
            return;
        case kStepDatabasePath:
        case kStepPrintTable:
        case kStepFirstTable3:
        case kStepSecondTable3:
            walk.result = SkipSized(walk, Read32(bytes));
            walk.next_length = kLongWordLength;
            return;
        case kStepUnnamedWord: walk.next_length = kLongWordLength; return;
        case kStepKeywordTable: {
            // An empty table is the size word alone.
            const int32_t size = Read32(bytes);
            if (size < 0 || size > kLongestStep - kKeywordTableExtra) walk.result = QM_ERR_FORMAT;
            else if (size != 0) walk.result = SkipSized(walk, size + kKeywordTableExtra);
            walk.next_length = kLongWordLength;
            return;
        }
        case kStepLastTable3: {
            const int32_t size = Read32(bytes);
            walk.result = SkipSized(walk, size);
            walk.next_length = size != 0 ? kAfterFilledTable3Length : kLongWordLength;
            return;
        }
        case kStepAfterTables: walk.next_length = kShortWordLength; return;
        case kStepTextObjectDsets: walk.next_length = kBeforeTotalsLength; return;
        case kStepBeforeTotals: walk.next_length = kTotalTable4Length; return;
        default: walk.next_length = 0; return;  // kStepTotalTable4 ends the header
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
