/*
 * Turns one stored value record into a cell's kind and its number or text. The entry function
 * makes sure the 4 header bytes exist, then picks a decoder by field type; numbers are 10-byte
 * floats after the header, and stored texts take their length from the header. Choice and check
 * box fields are decoded as numbers first and then turned into text in the same node. A failing
 * call or one that returns kNoValue may leave the node partly filled, so its caller has to discard
 * it.
 */
#include "filter/cells/field_values.h"

#include <cmath>

#include "contracts/result_codes.h"
#include "filter/cells/cell_list.h"
#include "filter/cells/extended_number.h"
#include "filter/core/input.h"

namespace cells {
namespace {

constexpr uint32_t kValueOffset = 4;
constexpr uint8_t kVariantNumber = 7;
constexpr uint8_t kNumberResultFlag = 0x80;
constexpr uint16_t kLowestValidRecordWord = 3;
constexpr uint32_t kShortestChoiceExtraData = 5;

[[nodiscard]] int DecodeNumber(const uint8_t* bytes, uint32_t available, int8_t kind, CellNode* node) {
    if (available < kValueOffset + kExtendedNumberSize) return QM_ERR_FORMAT;
    node->kind = kind;
    node->value = ReadExtendedNumber(bytes + kValueOffset);
    return QM_OK;
}

[[nodiscard]] int DecodeText(const char* text, uint32_t length, CellNode* node) {
    node->kind = kCellDatabaseText;
    return SetCellText(node, text, length);
}

// The k-th item of the list, counting from 1.
[[nodiscard]] int DecodeChoice(const FieldDef& field, double number, CellNode* node) {
    if (field.extra_length < kShortestChoiceExtraData) return QM_ERR_FORMAT;
    // The fraction is dropped, so 2.9 picks item 2. Zero, negative numbers and numbers past the
    // last item equal no k and end in kNoValue.
    const double wanted = std::trunc(number);
    uint32_t position = 0;
    // Each item is a length byte and its text. With lengths 3 and 2, item 1 starts at position 0
    // and item 2 at 0 + 1 + 3 = 4, so its text begins at 5.
    for (double k = 1; position < field.items_length; ++k) {
        const uint32_t length = field.items[position];
        // The loop condition keeps position below items_length, so this subtraction cannot wrap.
        if (length > field.items_length - position - 1) return QM_ERR_FORMAT;
        if (k == wanted) return DecodeText(reinterpret_cast<const char*>(field.items + position + 1), length, node);
        position += 1 + length;
    }
    return kNoValue;
}

[[nodiscard]] int DecodeCalculated(const FieldDef& field, const uint8_t* bytes, uint32_t available, CellNode* node) {
    static constexpr int8_t kResultKinds[] = {kCellCalculatedNumber, kCellCalculatedNumber, kCellDate, kCellTime};
    // This test must come before kResultKinds is indexed: it has four entries, for result types 0
    // to 3.
    if (field.result_type > 3) return QM_ERR_FORMAT;
    if (bytes[2] & kNumberResultFlag) return DecodeNumber(bytes, available, kResultKinds[field.result_type], node);
    // Words 0, 1 and 2 mark a result that is shown as an error text, whatever the length byte
    // says.
    if (Read16(bytes) < kLowestValidRecordWord) return DecodeText("#ERROR!", 7, node);
    const uint32_t length = bytes[3];
    // DecodeFieldValue has already required 4 available bytes, so the subtraction cannot wrap.
    if (available - kValueOffset < length) return QM_ERR_FORMAT;
    return DecodeText(reinterpret_cast<const char*>(bytes + kValueOffset), length, node);
}

}  // namespace

int DecodeFieldValue(const FieldDef& field, const uint8_t* bytes, uint32_t available, CellNode* node) {
    if (available < kValueOffset) return QM_ERR_FORMAT;
    switch (field.type) {
        case kFieldText: {
            // The length has 12 bits, the low half of byte 2 above byte 3: 0x01 and 0x2C give 300,
            // and the largest is 4095.
            const uint32_t length = (bytes[2] & 0x0F) << 8 | bytes[3];
            if (length == 0) return kNoValue;
            if (available - kValueOffset < length) return QM_ERR_FORMAT;
            return DecodeText(reinterpret_cast<const char*>(bytes + kValueOffset), length, node);
        }
        case kFieldNumber:
            return DecodeNumber(bytes, available, field.variant == kVariantNumber ? kCellVariantNumber : kCellNumber,
                                node);
        case kFieldDate: return DecodeNumber(bytes, available, kCellDate, node);
        case kFieldTime: return DecodeNumber(bytes, available, kCellTime, node);
        case kFieldChoice:
        case kFieldChoiceB:
        case kFieldCheckBox: {
            // The number is parked in node->value just long enough to choose the text.
            if (const int code = DecodeNumber(bytes, available, kCellDatabaseText, node); code != QM_OK) return code;
            if (field.type != kFieldCheckBox) return DecodeChoice(field, node->value, node);
            const double box = std::trunc(node->value);
            // The test sees the truncated number, so 1.9 counts as 1 and -0.5 as 0, while 2 is a
            // format error.
            if (box != 0 && box != 1) return QM_ERR_FORMAT;
            return DecodeText(box == 1 ? "1" : "0", 1, node);
        }
        case kFieldCalculated:
        case kFieldCalculatedB: return DecodeCalculated(field, bytes, available, node);
        default: return kNoValue;
    }
}

}  // namespace cells
