// A zero-filled array from Caldrun's allocator that frees itself, so every
// reader releases its buffers on every path.
#ifndef QM_FILTER_CORE_CDR_ARRAY_H
#define QM_FILTER_CORE_CDR_ARRAY_H

#include <cassert>
#include <cstdint>

#include "contracts/caldrun.h"

template <typename T>
class CdrArray {
public:
    CdrArray() = default;
    CdrArray(const CdrArray&) = delete;
    CdrArray& operator=(const CdrArray&) = delete;
    ~CdrArray() { CdrFree(items_); }

    [[nodiscard]] bool Allocate(uint32_t count) {
        CdrFree(items_);
        items_ = static_cast<T*>(CdrAllocZero(count, sizeof(T)));
        count_ = items_ != nullptr ? count : 0;
        CheckInvariant();
        return items_ != nullptr;
    }

    // Keeps the contents; new items are zero. False leaves the array as it was.
    [[nodiscard]] bool Grow(uint32_t count) {
        if (count <= count_) return true;
        if (count > UINT32_MAX / sizeof(T)) return false;
        void* grown = CdrResize(items_, count * static_cast<uint32_t>(sizeof(T)));
        if (grown == nullptr) return false;
        items_ = static_cast<T*>(grown);
        count_ = count;
        CheckInvariant();
        return true;
    }

    // Hands the block over to a new owner, who frees it with CdrFree.
    [[nodiscard]] T* Release() {
        T* items = items_;
        items_ = nullptr;
        count_ = 0;
        return items;
    }

    T* data() { return items_; }
    const T* data() const { return items_; }
    uint32_t size() const { return count_; }
    T& operator[](uint32_t index) {
        assert(index < count_ && "index past the array's end");
        return items_[index];
    }

private:
    // Checked in debug builds: a non-empty array has its block.
    void CheckInvariant() const { assert((count_ == 0 || items_ != nullptr) && "an array of items without a block"); }

    T* items_ = nullptr;
    uint32_t count_ = 0;
};

// The 8192-byte buffer each reader starts with.
using WorkBuffer = CdrArray<uint8_t>;
inline constexpr uint32_t kWorkBufferSize = 8192;

#endif
