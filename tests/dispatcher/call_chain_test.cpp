// The call-chain record nested calls find through their callback argument.
#include <optional>

#include <gtest/gtest.h>

#include "dispatcher/call_chain.h"

namespace {

// The tests compare only the address of this callback, to tell a chain that was found from one
// that was not.
int32_t QM_CALL IgnoreError(const OleErrRecord*) { return 0; }

TEST(CallChain, ALiveChainIsFoundThroughItsArgumentUntilItEnds) {
    drovix::LiveCallChain outer(drovix::CallChain{0, &IgnoreError, QM_SOURCE_TEXT_SHIFT_JIS});
    std::optional<drovix::LiveCallChain> inner;
    // The optional lets the inner chain end before the outer one, and the different depths, 0 and
    // 2, show which of them was found.
    inner.emplace(drovix::CallChain{2, &IgnoreError, DRV_SOURCE_TEXT_AUTO});
    void* inner_argument = inner->Argument();

    const drovix::CallChain found = drovix::ChainOfArgument(outer.Argument());
    EXPECT_EQ(found.depth, 0);
    EXPECT_EQ(found.on_error, &IgnoreError);
    EXPECT_EQ(found.source_text_choice, QM_SOURCE_TEXT_SHIFT_JIS);
    EXPECT_EQ(drovix::ChainOfArgument(inner_argument).depth, 2);

    inner.reset();
    // The argument now belongs to a chain that has ended, and a null callback is the sign that
    // nothing was found. The outer chain must be unaffected.
    EXPECT_EQ(drovix::ChainOfArgument(inner_argument).on_error, nullptr);
    EXPECT_EQ(drovix::ChainOfArgument(outer.Argument()).on_error, &IgnoreError);
}

TEST(CallChain, ANullOrForeignArgumentIsATopLevelCallWithoutCallback) {
    // A live chain is kept open so that the defaults below cannot come merely from there being
    // none to find.
    drovix::LiveCallChain live(drovix::CallChain{3, &IgnoreError, QM_SOURCE_TEXT_LATIN1});
    int foreign = 3;
    for (const void* argument : {static_cast<const void*>(nullptr), static_cast<const void*>(&foreign)}) {
        const drovix::CallChain chain = drovix::ChainOfArgument(argument);
        EXPECT_EQ(chain.depth, 0);
        EXPECT_EQ(chain.on_error, nullptr);
        EXPECT_EQ(chain.source_text_choice, DRV_SOURCE_TEXT_AUTO);
    }
}

}  // namespace
