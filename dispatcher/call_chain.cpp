#include "dispatcher/call_chain.h"

namespace drovix {

namespace {

thread_local LiveCallChain* innermost_live_chain = nullptr;

}  // namespace

// Chains live on the stack of the calls that made them and end in reverse
// order, so the live ones form a stack.
LiveCallChain::LiveCallChain(const CallChain& chain) : chain_(chain), below_(innermost_live_chain) {
    innermost_live_chain = this;
}

LiveCallChain::~LiveCallChain() { innermost_live_chain = below_; }

CallChain ChainOfArgument(const void* argument) {
    for (const LiveCallChain* live = innermost_live_chain; live != nullptr; live = live->below_) {
        if (live == argument) return live->chain_;
    }
    return CallChain{};
}

}  // namespace drovix
