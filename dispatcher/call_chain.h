// The dispatcher's record of a chain of nested extractions. The filter hands
// its callback argument on unchanged to the nested extractions it starts, so
// the dispatcher passes a pointer to one of these: a nested call learns from
// it how deep it is, whom to report failures to and which source text the
// caller chose.
#ifndef QM_DISPATCHER_CALL_CHAIN_H
#define QM_DISPATCHER_CALL_CHAIN_H

#include <cstdint>

#include "contracts/drovix.h"

namespace drovix {

// Nested extractions below a top-level call; one more gives 4005, so a
// document that embeds itself ends.
inline constexpr int32_t kDeepestNesting = 3;

struct CallChain {
    int32_t depth = 0;  // 0 for a top-level call
    OleErrCallback on_error = nullptr;
    int32_t source_text_choice = DRV_SOURCE_TEXT_AUTO;  // or a QM_SOURCE_TEXT_* code
};

// A CallChain that nested calls on this thread can find while it lives. The
// filter calls back on the thread that called it, so the records in use are
// exactly the live ones of the thread.
class LiveCallChain {
public:
    explicit LiveCallChain(const CallChain& chain);
    ~LiveCallChain();
    LiveCallChain(const LiveCallChain&) = delete;
    LiveCallChain& operator=(const LiveCallChain&) = delete;

    // What the filter receives as its callback argument.
    [[nodiscard]] void* Argument() { return this; }
    [[nodiscard]] const CallChain& Chain() const { return chain_; }

private:
    friend CallChain ChainOfArgument(const void* argument);
    CallChain chain_;
    LiveCallChain* below_;
};

// The chain a callback argument stands for. A null or foreign argument (one
// that is no live chain of this thread) is never read and gives the chain of
// a top-level call without a callback.
[[nodiscard]] CallChain ChainOfArgument(const void* argument);

}  // namespace drovix

#endif
