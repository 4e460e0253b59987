#include "filter/core/input.h"

#include "contracts/result_codes.h"

int32_t ReadBytes(FilterContext* context, void* buffer, int32_t count) {
    if (count < 1) return 0;
    return CdrRead(buffer, 1, count, context->input_file);
}

int32_t ReadInPlace(FilterContext* context, int32_t count, CdrArray<uint8_t>& spare, const uint8_t*& bytes) {
    const void* in_place = nullptr;
    const int32_t got = count < 1 ? 0 : CdrReadInPlace(context->input_file, count, &in_place);
    bytes = static_cast<const uint8_t*>(in_place);
    if (got >= 0) return got;
    if (!spare.Grow(static_cast<uint32_t>(count))) return -1;
    bytes = spare.data();
    return ReadBytes(context, spare.data(), count);
}

int SkipBytes(FilterContext* context, int32_t count) {
    uint8_t byte;
    for (int32_t i = 0; i < count; ++i) {
        if (ReadBytes(context, &byte, 1) < 1) return QM_ERR_FORMAT;
    }
    return QM_OK;
}

int SkipBlock(FilterContext* context) {
    uint8_t word[4];
    if (ReadBytes(context, word, 4) < 4 || IsTag(word, "DSET")) return QM_ERR_FORMAT;
    // A length of zero or less skips nothing and still gives QM_OK.
    return SkipBytes(context, Read32(word));
}

int32_t ReadGrowing(FilterContext* context, WorkBuffer& buffer, uint32_t offset, int32_t count) {
    constexpr uint32_t kGrowthStep = 1u << 20;
    if (count < 1) return 0;
    // The extra byte is room behind the data; the sum is made in 64 bits so that it cannot wrap
    // before the range check.
    const uint64_t full_size = uint64_t{offset} + static_cast<uint32_t>(count) + 1;
    if (full_size > UINT32_MAX) return -1;
    int32_t got = 0;
    while (got < count) {
        uint64_t position = uint64_t{offset} + static_cast<uint32_t>(got);
        if (position + 1 >= buffer.size()) {
            uint64_t wanted = position + kGrowthStep;
            // At least doubling, up to full_size, keeps reallocations few for long blocks.
            if (wanted < uint64_t{buffer.size()} * 2) wanted = uint64_t{buffer.size()} * 2;
            if (wanted > full_size) wanted = full_size;
            if (!buffer.Grow(static_cast<uint32_t>(wanted))) return -1;
        }
        uint64_t room = buffer.size() - position - 1;
        int32_t piece = count - got;
        if (room < static_cast<uint64_t>(piece)) piece = static_cast<int32_t>(room);
        int32_t read = ReadBytes(context, buffer.data() + position, piece);
        if (read < 1) break;
        got += read;
        // A short read is taken as the end of the input.
        if (read < piece) break;
    }
    if (got == count && !buffer.Grow(static_cast<uint32_t>(full_size))) return -1;
    return got;
}
