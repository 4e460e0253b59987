#include "engine/runner/partial_outputs.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/platform/file_system.h"

namespace quillmark {

namespace {

enum SlotState : int { kFree, kFilling, kHeld, kRemoved };

// A fixed table, as a signal handler can neither allocate nor lock. Runs
// convert far fewer documents at once than it holds; an output that finds
// no free slot is converted all the same, only not removed by a signal.
struct Slot {
    std::atomic<int> state{kFree};
    platform::NativeChar path[1024] = {};
};
constexpr int kSlots = 512;
Slot slots[kSlots];

std::atomic<bool> removed{false};
// Outputs between BeginCreating and Created: RemovePartialOutputs waits for
// them, so that a file created at that instant is in the table when it looks.
std::atomic<int> being_created{0};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

[[nodiscard]] int TakeSlot(const platform::NativeChar* path, size_t length) {
    if (length >= std::size(Slot{}.path)) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(slots[i].path, path, length * sizeof(platform::NativeChar));
        slots[i].path[length] = 0;
        slots[i].state = kHeld;
        return i;
    }
    return -1;
}

}  // namespace

void RemovePartialOutputs() noexcept {
    removed = true;
    // A creation under way takes a moment; one that hangs (a stalled network
    // folder) must not keep the process from ending.
    for (int wait = 0; being_created > 0 && wait < 200; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (Slot& slot : slots) {
        int expected = kHeld;
        if (slot.state.compare_exchange_strong(expected, kRemoved)) platform::RemoveNativeFile(slot.path);
    }
}

bool PartialOutputsRemoved() noexcept { return removed; }

bool PartialOutput::BeginCreating() {
    ++being_created;
    if (removed) {
        --being_created;
        return false;
    }
    creating_ = true;
    return true;
}

void PartialOutput::Created(bool created, const std::wstring& path) {
    if (created) {
        const auto native = platform::NativePath(path);
        slot_ = TakeSlot(native.c_str(), native.size());
    }
    if (creating_) --being_created;
    creating_ = false;
}

bool PartialOutput::Forget() {
    if (creating_) --being_created;
    creating_ = false;
    if (slot_ < 0) return !removed;
    int expected = kHeld;
    const bool kept = slots[slot_].state.compare_exchange_strong(expected, kFree);
    slot_ = -1;
    return kept;
}

}  // namespace quillmark
