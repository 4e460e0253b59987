// The filter's allocator. Readers rely on new blocks being zero, so even the
// plain allocation and the bytes added by a resize come back zeroed; the size
// is kept in a small header so that a resize knows how much to clear.
#include "contracts/caldrun.h"

#include <cstdlib>
#include <cstring>

namespace {

struct alignas(16) BlockHeader {
    size_t size;
};

[[nodiscard]] BlockHeader* HeaderOf(void* block) { return static_cast<BlockHeader*>(block) - 1; }

[[nodiscard]] void* AllocateZeroed(size_t size) {
    if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
    auto* header = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + size));
    if (header == nullptr) return nullptr;
    header->size = size;
    return header + 1;
}

}  // namespace

extern "C" {

void* QM_CALL CdrAlloc(uint32_t size) { return AllocateZeroed(size); }

void* QM_CALL CdrAllocZero(uint32_t count, uint32_t item_size) {
    uint64_t total = static_cast<uint64_t>(count) * item_size;
    if (total > UINT32_MAX) return nullptr;
    return AllocateZeroed(static_cast<size_t>(total));
}

void* QM_CALL CdrResize(void* block, uint32_t new_size) {
    if (block == nullptr) return AllocateZeroed(new_size);
    BlockHeader* header = HeaderOf(block);
    size_t old_size = header->size;
    auto* grown = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + new_size));
    if (grown == nullptr) return nullptr;
    if (new_size > old_size) std::memset(reinterpret_cast<char*>(grown + 1) + old_size, 0, new_size - old_size);
    grown->size = new_size;
    return grown + 1;
}

void QM_CALL CdrFree(void* block) {
    if (block != nullptr) std::free(HeaderOf(block));
}

}  // extern "C"
